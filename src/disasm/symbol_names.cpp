#include "disasm/symbol_names.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "common/text_util.h"
#include "expr/symbol_table.h"
#include "mc/operand_names.h"

namespace hd61700 {

namespace {

bool NamesAnOperand(std::string_view upper, std::span<const OperandName> names) {
  return std::any_of(names.begin(), names.end(),
                     [upper](const OperandName& name) { return name.name == upper; });
}

bool LooksLikeOwnLabel(std::string_view upper) {
  return upper.size() == 5 && upper[0] == 'L' &&
         std::all_of(upper.begin() + 1, upper.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool IsUsableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSymbolName ||
      std::isdigit(static_cast<unsigned char>(name.front())) != 0 ||
      !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
    return false;
  }
  const std::string upper = CopyUpper(name);
  return !LooksLikeOwnLabel(upper) && !NamesAnOperand(upper, SpecialRegisterNames) &&
         !NamesAnOperand(upper, EuSpecialRegisterNames) && !NamesAnOperand(upper, ConditionNames);
}

}  // namespace hd61700
