#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "asmparser/dialects.h"
#include "common/error_code.h"
#include "common/fault.h"
#include "expr/evaluator.h"
#include "mc/instruction.h"
#include "mc/operand_kind.h"

namespace hd61700 {

// What recognition reads of the statement besides the operand text.
struct OperandContext {
  uint64_t mnemonic = 0;  // field 0 upper-cased and packed (PackUpper)
  Dialect dialect = Dialect::Ai;
  bool specificRegisterNamed = false;
  const EvalContext& eval;
};

struct RecognizedOperand {
  Fault error;
  uint16_t kind = OperandKind::None;
  uint16_t value = 0;
  bool resolved = true;       // a number whose symbols are all defined
  bool named = false;         // SX, SY or SZ was named explicitly
  bool namesAddress = false;  // its expression named an address
  JumpSign jumpSign = JumpSign::None;
};

// Classifies one instruction operand (position 1..4). Returns OperandNotEntry
// for an empty text.
RecognizedOperand RecognizeOperand(int position, std::string_view text,
                                   const OperandContext& context);

// The text of operand field `position` (1-based) as the tokenizer split it:
// every field after the first begins with its comma, which is dropped; a
// field split off at an opening parenthesis keeps it where
// `parenthesisSplit` allows one. Nothing when the comma is missing.
std::optional<std::string_view> OperandText(std::string_view field, size_t position,
                                            bool parenthesisSplit);

// The operands of one instruction, index 0 for operand 1.
struct RecognizedOperands {
  Fault error;  // concerning the failing operand's text
  size_t count = 0;
  std::array<uint16_t, kMaxOperands> kinds{};
  std::array<uint16_t, kMaxOperands> values{};
  std::array<bool, kMaxOperands> namesAddress{};
  bool specificRegisterNamed = false;
  JumpSign jumpSign = JumpSign::None;
};

// Recognises the operand fields in order, up to the first empty one. In the
// second pass an operand that names an undefined symbol is UndefinedLabel.
RecognizedOperands RecognizeOperands(std::span<const std::string_view> fields, bool parenSplit,
                                     std::string_view mnemonic, Dialect dialect, EvalContext eval);

}  // namespace hd61700
