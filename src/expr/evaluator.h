#pragma once

#include <cstdint>
#include <string_view>

#include "common/error_code.h"
#include "common/pass.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// An evaluated expression; it is unresolved when it named a symbol that is
// not defined yet (only possible in the first pass).
struct ExprValue {
  uint16_t value = 0;
  bool resolved = true;
};

// What one evaluation reads and updates besides its text.
struct EvalContext {
  SymbolList& symbols;
  Pass pass = Pass::First;
  // The statement is an ORG: every symbol named becomes an Address.
  bool orgOperand = false;
  // ORed with the type of every symbol found; callers clear it when they
  // want to know whether one expression named an Address.
  bool relocatableFlag = false;
};

// Evaluates one operand: unsigned 16-bit arithmetic over six precedence
// levels. In the first pass an undefined symbol counts as 0 and leaves the
// result unresolved; in the second it is UndefinedLabel. `out` is set on success.
ErrorCode EvaluateExpression(std::string_view text, EvalContext& context, ExprValue& out);

}  // namespace hd61700
