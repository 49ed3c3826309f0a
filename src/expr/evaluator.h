#pragma once

#include <cstdint>
#include <string_view>

#include "common/error_code.h"
#include "common/fault.h"
#include "common/pass.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// An evaluated expression; it is unresolved when it named a symbol that is
// not defined yet (only possible in the first pass), and it names an
// address when any symbol it named is an Address (the relocation list
// records such a value).
struct ExprValue {
  uint16_t value = 0;
  bool resolved = true;
  bool namesAddress = false;
};

// The type of a label defined as `value`.
constexpr SymbolType SymbolTypeOf(const ExprValue& value) {
  return value.namesAddress ? SymbolType::Address : SymbolType::Constant;
}

// What one evaluation reads besides its text.
struct EvalContext {
  SymbolList& symbols;
  Pass pass = Pass::First;
  // The statement is an ORG: every symbol named becomes an Address.
  bool orgOperand = false;
  // The scope a local name (".loop") belongs to; empty before the first
  // ordinary label.
  std::string_view localScope{};
};

struct Evaluation {
  Fault error;
  ExprValue value;  // meaningful when `error` is Ok
  // The first name the expression named that is not defined (yet), as
  // written; empty when the value is resolved.
  std::string_view undefinedName;
};

// UndefinedLabel for an operand that must be known in the first pass
// already, naming the first symbol that is not defined yet.
Fault NotYetDefined(const Evaluation& evaluation);

// Evaluates one operand: unsigned 16-bit arithmetic over six precedence
// levels. In the first pass an undefined symbol counts as 0 and leaves the
// result unresolved; in the second it is UndefinedLabel, naming the symbol.
[[nodiscard]] Evaluation EvaluateExpression(std::string_view text, const EvalContext& context);

}  // namespace hd61700
