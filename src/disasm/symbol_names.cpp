/*
 * Decides which names may be written as labels and takes the full names of local labels apart. The
 * functions for labels all split at the first kLocalMark, so the part that IsUsableLabelName
 * checks is the part that WrittenLabel later returns. Reserved names are looked up in upper case,
 * which makes the check independent of the case in which a name was given.
 */
#include "disasm/symbol_names.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "common/text_util.h"
#include "expr/local_names.h"
#include "expr/symbol_table.h"
#include "mc/operand_names.h"

namespace hd61700 {

namespace {

// The comparison is exact, so `upper` must already be in upper case.
bool NamesAnOperand(std::string_view upper, std::span<const OperandName> names) {
  return std::any_of(names.begin(), names.end(),
                     [upper](const OperandName& name) { return name.name == upper; });
}

// LFACE matches, as F, A, C and E are hexadecimal digits; LABEL does not, because of its last
// letter.
bool LooksLikeOwnLabel(std::string_view upper) {
  return upper.size() == 5 && upper[0] == 'L' &&
         std::all_of(upper.begin() + 1, upper.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool IsUsableName(std::string_view name) {
  // The test for an empty name must come first, since front() needs a character.
  if (name.empty() || name.size() > kMaxSymbolName ||
      std::isdigit(static_cast<unsigned char>(name.front())) != 0 ||
      !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
    return false;
  }
  const std::string upper = CopyUpper(name);
  return !LooksLikeOwnLabel(upper) && !NamesAnOperand(upper, SpecialRegisterNames) &&
         !NamesAnOperand(upper, EuSpecialRegisterNames) && !NamesAnOperand(upper, ConditionNames);
}

bool IsUsableLabelName(std::string_view name) {
  const size_t dot = name.find(kLocalMark);
  if (dot == std::string_view::npos) {
    return IsUsableName(name);
  }
  // `own` keeps its dot, so the length limit counts it; the checks of the name itself start behind
  // it.
  const std::string_view own = name.substr(dot);
  return IsUsableName(name.substr(0, dot)) && own.size() <= kMaxSymbolName &&
         StartsLocalPart(own.substr(1)) && CheckSymbolName(own.substr(1)) == ErrorCode::Ok;
}

std::string_view WrittenLabel(std::string_view label) {
  const size_t dot = label.find(kLocalMark);
  return dot == std::string_view::npos ? label : label.substr(dot);
}

std::string_view ScopeOfLabel(std::string_view label) {
  const size_t dot = label.find(kLocalMark);
  return dot == std::string_view::npos ? std::string_view() : label.substr(0, dot);
}

}  // namespace hd61700
