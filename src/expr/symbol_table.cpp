#include "expr/symbol_table.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxNameLength = 16;

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' ||
         c == '_';
}

}  // namespace

ErrorCode SymbolList::InsertSymbol(std::string_view name, uint16_t value, uint8_t type) {
  std::string key(name);
  if (index_.contains(key)) {
    return ErrorCode::LabelAlreadyDefined;
  }
  index_.emplace(key, symbols_.size());
  symbols_.push_back(Symbol{std::move(key), value, type});
  return ErrorCode::Ok;
}

ErrorCode SymbolList::LookupSymbol(std::string_view name, uint16_t& value, bool orgOperand,
                                   bool& relocatableFlag) {
  const auto found = index_.find(std::string(name));
  if (found == index_.end()) {
    return ErrorCode::UndefinedLabel;
  }
  Symbol& symbol = symbols_[found->second];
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
