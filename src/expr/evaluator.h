#pragma once

#include <cstdint>
#include <string_view>

#include "common/error_code.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// Type of an evaluated expression. The numbers travel on as operand kinds.
enum ExprKind : uint16_t { ExprResolved = 13, ExprUnresolved = 14 };

struct ExprValue {
  uint16_t kind = ExprResolved;
  uint16_t value = 0;
};

// What one evaluation reads and updates besides its text.
struct EvalContext {
  SymbolList& symbols;
  uint16_t passNumber = 0;
  // The statement is an ORG: every symbol named becomes an Address.
  bool orgOperand = false;
  // ORed with the type of every symbol found; callers clear it when they
  // want to know whether one expression named an Address.
  bool relocatableFlag = false;
};

// Evaluates one operand: unsigned 16-bit arithmetic over six precedence
// levels. In pass 1 an undefined symbol counts as 0 and makes the result
// ExprUnresolved; in pass 2 it is UndefinedLabel. `out` is set on success.
ErrorCode EvaluateExpression(std::string_view text, EvalContext& context, ExprValue& out);

}  // namespace hd61700
