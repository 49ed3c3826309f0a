#include "expr/symbol_table.h"

#include <algorithm>

namespace hd61700 {

namespace {

constexpr size_t kMaxNameLength = 16;
constexpr size_t kFirstIndexSize = 1024;
constexpr size_t kNameBlockSize = 64 * 1024;

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' ||
         c == '_';
}

// FNV-1a: short names spread well and cost a few cycles a byte.
uint32_t HashName(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return hash;
}

}  // namespace

SymbolList::Slot& SymbolList::FindSlot(std::string_view name, uint32_t hash) {
  const size_t mask = index_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = index_[at];
    if (slot.symbol == 0 || (slot.hash == hash && symbols_[slot.symbol - 1].name == name)) {
      return slot;
    }
  }
}

void SymbolList::GrowIndex() {
  std::vector<Slot> old = std::move(index_);
  index_.assign(old.empty() ? kFirstIndexSize : old.size() * 2, Slot{});
  const size_t mask = index_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.symbol == 0) {
      continue;
    }
    size_t at = slot.hash & mask;
    while (index_[at].symbol != 0) {
      at = (at + 1) & mask;
    }
    index_[at] = slot;
  }
}

// Copies `name` into the current block, or a new one when it does not fit;
// a name longer than a block gets a block of its own.
std::string_view SymbolList::StoreName(std::string_view name) {
  if (nameBlocks_.empty() || nameBlockUsed_ + name.size() > kNameBlockSize) {
    nameBlocks_.push_back(std::make_unique<char[]>(std::max(kNameBlockSize, name.size())));
    nameBlockUsed_ = 0;
  }
  char* stored = nameBlocks_.back().get() + nameBlockUsed_;
  std::copy(name.begin(), name.end(), stored);
  nameBlockUsed_ += name.size();
  return {stored, name.size()};
}

ErrorCode SymbolList::InsertSymbol(std::string_view name, uint16_t value, uint8_t type) {
  if ((symbols_.size() + 1) * 4 > index_.size() * 3) {
    GrowIndex();
  }
  const uint32_t hash = HashName(name);
  Slot& slot = FindSlot(name, hash);
  if (slot.symbol != 0) {
    return ErrorCode::LabelAlreadyDefined;
  }
  symbols_.push_back(Symbol{StoreName(name), value, type});
  slot = {hash, static_cast<uint32_t>(symbols_.size())};
  return ErrorCode::Ok;
}

ErrorCode SymbolList::LookupSymbol(std::string_view name, uint16_t& value, bool orgOperand,
                                   bool& relocatableFlag) {
  if (index_.empty()) {
    return ErrorCode::UndefinedLabel;
  }
  const Slot& slot = FindSlot(name, HashName(name));
  if (slot.symbol == 0) {
    return ErrorCode::UndefinedLabel;
  }
  Symbol& symbol = symbols_[slot.symbol - 1];
  if (orgOperand) {
    symbol.type = Address;
  }
  value = symbol.value;
  relocatableFlag = relocatableFlag || symbol.type == Address;
  return ErrorCode::Ok;
}

void SymbolList::Clear() {
  symbols_.clear();
  index_.clear();
  nameBlocks_.clear();
  nameBlockUsed_ = 0;
}

ErrorCode CheckSymbolName(std::string_view name) {
  if (name.empty()) {
    return ErrorCode::IllegalOperand;
  }
  if (name.size() > kMaxNameLength) {
    return ErrorCode::OperandTooLong;
  }
  if (name.front() >= '0' && name.front() <= '9') {
    return ErrorCode::LabelTypeMismatch;
  }
  for (char c : name) {
    if (!IsNameCharacter(c)) {
      return ErrorCode::LabelTypeMismatch;
    }
  }
  return ErrorCode::Ok;
}

PredefinedOverride ApplyPredefinedOverride(SymbolList& symbols,
                                           std::span<const PredefinedSymbol> definitions,
                                           std::string_view label, uint16_t value) {
  PredefinedOverride result;
  for (const PredefinedSymbol& definition : definitions) {
    if (definition.name == label) {
      result.labelPredefined = true;
    }
    if (definition.value == label) {
      result.error = symbols.InsertSymbol(definition.name, value, Constant);
      if (result.error != ErrorCode::Ok) {
        return result;
      }
    }
  }
  return result;
}

}  // namespace hd61700
