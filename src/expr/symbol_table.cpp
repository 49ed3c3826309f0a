/*
 * Keeps symbols in definition order in a deque and finds them by name through a separate hash
 * index, whose slots hold a symbol's number beside eight bits of its hash. InsertSymbol and
 * LookupSymbol turn the name into a NameKey, hash it and let FindSlot probe for a match or a free
 * slot; NumberOf runs the same probe without changing anything, and Find builds on it. The index
 * is first allocated by an insertion, so lookups test for an empty one before they compute a mask.
 * The list does not check the form of a name; CheckSymbolName is a separate step.
 */
#include "expr/symbol_table.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hd61700 {

namespace {

constexpr size_t kFirstIndexSize = 1024;

// A slot's low bits number the symbol; the bits above hold a tag of the hash.
constexpr uint32_t kNumberBits = 24;
constexpr uint32_t kNumberMask = (uint32_t{1} << kNumberBits) - 1;
// A slot stores the symbol's number counted from 1, since 0 marks a free place, so the largest
// count itself must fit in the low bits.
static_assert(SymbolList::kMaxSymbols <= kNumberMask);

uint32_t TagOf(uint32_t hash) {
  return hash & ~kNumberMask;
}

// A to Z, a to z, 0 to 9, @ and _, as a table: every name of every
// expression is checked.
constexpr std::array<bool, 256> NameCharacters() {
  std::array<bool, 256> allowed{};
  for (int c = 0; c < 256; ++c) {
    allowed[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '@' || c == '_';
  }
  return allowed;
}

constexpr std::array<bool, 256> kNameCharacter = NameCharacters();

}  // namespace

bool IsNameCharacter(char c) {
  // A plain char may be negative; the cast keeps the index within 0 to 255.
  return kNameCharacter[static_cast<unsigned char>(c)];
}

SymbolList::NameKey SymbolList::KeyOf(std::string_view name) {
  const bool isLong = name.size() > kMaxSymbolName;
  // The head starts zeroed, so a short name is padded the same way in the key and in the record.
  // `longName` is a view of the caller's text: the key must not outlive it.
  NameKey key{{}, isLong ? name : std::string_view()};
  std::copy_n(name.begin(), isLong ? kMaxSymbolName : name.size(), key.head.begin());
  return key;
}

std::string_view SymbolList::LongNameOf(const Symbol& symbol) const {
  return symbol.longName_ != 0 ? std::string_view(longNames_[symbol.longName_ - 1])
                               : std::string_view();
}

SymbolList::NameKey SymbolList::KeyOf(const Symbol& symbol) const {
  return {symbol.head_, LongNameOf(symbol)};
}

std::string_view SymbolList::NameOf(const Symbol& symbol) const {
  if (symbol.longName_ != 0) {
    return LongNameOf(symbol);
  }
  // A name of exactly 16 characters fills the head and leaves no zero to find, hence the fallback
  // to the full size.
  const void* end = std::memchr(symbol.head_.data(), '\0', kMaxSymbolName);
  return {symbol.head_.data(),
          end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - symbol.head_.data())
                         : kMaxSymbolName};
}

// The padded head read as words and mixed so that every character moves
// the low bits the index uses (names often differ in one digit only); a
// long name's tail too, as the local labels of one scope share their head.
uint32_t SymbolList::HashOf(const NameKey& key) {
  std::array<uint64_t, kMaxSymbolName / 8> head{};
  std::memcpy(head.data(), key.head.data(), kMaxSymbolName);
  uint64_t mixed = (head[0] * 0x9E3779B97F4A7C15u) ^ head[1];
  if (!key.longName.empty()) {
    std::array<uint64_t, (kMaxFullName - kMaxSymbolName) / 8> tail{};
    // The tail buffer holds 16 bytes, so the name must not exceed kMaxFullName; InsertSymbol,
    // LookupSymbol and NumberOf refuse longer ones before they build a key.
    std::memcpy(tail.data(), key.longName.data() + kMaxSymbolName,
                key.longName.size() - kMaxSymbolName);
    mixed = (mixed * 0xBF58476D1CE4E5B9u) ^ tail[0] ^ (tail[1] * 0x94D049BB133111EBu) ^
            key.longName.size();
  }
  mixed ^= mixed >> 32;
  mixed *= 0xD6E8FEB86659FD93u;
  mixed ^= mixed >> 32;
  return static_cast<uint32_t>(mixed);
}

// memcmp of a constant 16 bytes compiles to two word comparisons; only a
// long name reads the list's copy.
bool SymbolList::Names(const Symbol& symbol, const NameKey& key) const {
  // Equal heads are not enough: a 16-character name and a longer one that begins with it differ
  // here, because the long name of the first is empty.
  return std::memcmp(symbol.head_.data(), key.head.data(), kMaxSymbolName) == 0 &&
         LongNameOf(symbol) == key.longName;
}

SymbolList::Slot& SymbolList::FindSlot(const NameKey& key, uint32_t hash) {
  const size_t mask = index_.size() - 1;
  // Linear probing that wraps round at the end of the index. It stops because InsertSymbol keeps
  // at least a quarter of the places free; in a full index the search for an unknown name would
  // never end.
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = index_[at];
    if (slot == 0 ||
        (TagOf(slot) == TagOf(hash) && Names(symbols_[(slot & kNumberMask) - 1], key))) {
      return slot;
    }
  }
}

// The symbols are read in order, which the cache handles better than
// following the old index.
void SymbolList::GrowIndex() {
  index_.assign(index_.empty() ? kFirstIndexSize : index_.size() * 2, Slot{});
  const size_t mask = index_.size() - 1;
  for (size_t number = 1; number <= symbols_.size(); ++number) {
    const uint32_t hash = HashOf(KeyOf(symbols_[number - 1]));
    size_t at = hash & mask;
    // The stored symbols all have different names, so any free place will do and no names are
    // compared.
    while (index_[at] != 0) {
      at = (at + 1) & mask;
    }
    index_[at] = TagOf(hash) | static_cast<uint32_t>(number);
  }
}

ErrorCode SymbolList::InsertSymbol(std::string_view name, uint16_t value, SymbolType type) {
  if (name.size() > kMaxFullName) {
    return ErrorCode::OperandTooLong;
  }
  // Grows before the index would pass 3/4 full: with 1024 places the 769th symbol triggers it, as
  // 769 * 4 = 3076 is over 3072. An empty index meets the condition too and gets its first places
  // here. This must come before FindSlot, because growing would invalidate the slot reference.
  if ((symbols_.size() + 1) * 4 > index_.size() * 3) {
    GrowIndex();
  }
  const NameKey key = KeyOf(name);
  const uint32_t hash = HashOf(key);
  Slot& slot = FindSlot(key, hash);
  if (slot != 0) {
    return ErrorCode::LabelAlreadyDefined;
  }
  // Tested after the duplicate check, so a name already taken is reported as such even when the
  // list is full.
  if (symbols_.size() >= maxSymbols_) {
    return ErrorCode::CouldNotDefineLabel;
  }
  uint32_t longName = 0;
  if (!key.longName.empty()) {
    longNames_.emplace_back(name);
    longName = static_cast<uint32_t>(longNames_.size());
  }
  symbols_.push_back(Symbol(key.head, longName, value, type));
  // The new size is the number of the symbol just added, counted from 1, so the slot is filled
  // after push_back. The reference is still valid because only the deque has changed.
  slot = TagOf(hash) | static_cast<uint32_t>(symbols_.size());
  return ErrorCode::Ok;
}

SymbolLookup SymbolList::LookupSymbol(std::string_view name, bool orgOperand) {
  if (index_.empty() || name.size() > kMaxFullName) {
    return {ErrorCode::UndefinedLabel};
  }
  const NameKey key = KeyOf(name);
  const Slot slot = FindSlot(key, HashOf(key));
  if (slot == 0) {
    return {ErrorCode::UndefinedLabel};
  }
  Symbol& symbol = symbols_[(slot & kNumberMask) - 1];
  // These marks stay on the stored symbol. NumberOf and Find leave them alone, so code that merely
  // inspects the list should use those.
  symbol.used = true;
  if (orgOperand) {
    symbol.type = SymbolType::Address;
  }
  return {ErrorCode::Ok, symbol.value, symbol.type == SymbolType::Address};
}

const Symbol* SymbolList::Find(std::string_view name) const {
  const std::optional<size_t> number = NumberOf(name);
  return number ? &symbols_[*number] : nullptr;
}

std::optional<size_t> SymbolList::NumberOf(std::string_view name) const {
  if (index_.empty() || name.size() > kMaxFullName) {
    return std::nullopt;
  }
  const NameKey key = KeyOf(name);
  const uint32_t hash = HashOf(key);
  const size_t mask = index_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot slot = index_[at];
    if (slot == 0) {
      return std::nullopt;
    }
    const size_t number = (slot & kNumberMask) - 1;
    if (TagOf(slot) == TagOf(hash) && Names(symbols_[number], key)) {
      return number;
    }
  }
}

void SymbolList::Clear() {
  // The three containers go together, as slots number symbols and symbols number long names. The
  // symbol limit stays as it was set.
  symbols_.clear();
  longNames_.clear();
  index_.clear();
}

ErrorCode CheckSymbolName(std::string_view name) {
  if (name.empty()) {
    return ErrorCode::IllegalOperand;
  }
  if (name.size() > kMaxSymbolName) {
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

// With the definition A=START, an EQU of START as 5 inserts A as 5. The comparison is exact,
// including case. A failed insertion ends the loop at once, so aliases bound before it stay in the
// list and later definitions are not looked at.
PredefinedOverride ApplyPredefinedOverride(SymbolList& symbols,
                                           std::span<const PredefinedSymbol> definitions,
                                           std::string_view label, uint16_t value) {
  PredefinedOverride result;
  for (const PredefinedSymbol& definition : definitions) {
    if (definition.name == label) {
      result.labelPredefined = true;
    }
    if (definition.value == label) {
      result.error = symbols.InsertSymbol(definition.name, value, SymbolType::Constant);
      if (result.error != ErrorCode::Ok) {
        return result;
      }
    }
  }
  return result;
}

}  // namespace hd61700
