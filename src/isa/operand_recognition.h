#pragma once

#include <cstdint>
#include <string_view>

#include "common/error_code.h"
#include "expr/evaluator.h"

namespace hd61700 {

// What recognition reads of the statement besides the operand text.
struct OperandContext {
  std::string_view upperMnemonic;  // field 0 as written, upper-cased
  uint16_t dialect = 0;            // 2 is the EU dialect
  bool specificRegisterNamed = false;
  EvalContext& eval;
};

struct RecognizedOperand {
  uint16_t kind = 0;
  uint16_t value = 0;
  bool named = false;  // SX, SY or SZ was named explicitly
};

// Classifies one instruction operand (position 1..4). Sets `jumpSign` to 1 or
// 2 for a "+n" / "-n" operand of JR. Returns OperandNotEntry for an empty text.
ErrorCode RecognizeOperand(int position, std::string_view text, const OperandContext& context,
                           RecognizedOperand& out, uint16_t& jumpSign);

}  // namespace hd61700
