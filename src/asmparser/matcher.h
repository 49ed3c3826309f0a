#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "asmparser/dialects.h"
#include "asmparser/operand_recognition.h"
#include "common/error_code.h"
#include "common/fault.h"
#include "expr/evaluator.h"

namespace hd61700 {

constexpr uint16_t ExactKindMask = 0xFFF8;
constexpr uint16_t GenericKindMask = 0xFF88;

using KindMasks = std::array<uint16_t, kMaxOperands>;

// The masks of each matching attempt of a statement, in order: one exact
// attempt once SX, SY or SZ was named; at level 1 the register-specific short
// forms first, then the attempts that relax operand 1, operand 2, both; at
// level 0 one generic attempt.
std::span<const KindMasks> MatchingAttempts(bool specificRegisterNamed, uint8_t level);

// The instruction part of a statement as the tokenizer split it.
struct InstructionFields {
  std::string_view mnemonic;                   // as written
  std::span<const std::string_view> operands;  // fields 1 to 4, with their commas
  bool parenSplit = false;
};

// Where the statement stands and what is in force there.
struct MatchContext {
  EvalContext eval;
  Dialect dialect = Dialect::Ai;
  uint8_t level = 1;
  uint32_t locationCounter = 0;
};

// The chosen form of an instruction statement and its operands.
struct MatchResult {
  Fault error;
  uint8_t length = 0;  // the chosen entry's bytes, also for AssembleAddressOverflow
  Instruction instruction;
};

// Recognises the operands, translates the mnemonic for the dialect and runs
// the matching attempts over its table entries: the first entry that fits
// wins. IllegalOperand when the name exists but no form fits;
// OperationTypeMismatch, naming the mnemonic, when the name is unknown or
// refused;
// AssembleAddressOverflow when the chosen form would pass 0x10000. The result
// is the last attempt's, as each attempt starts afresh.
MatchResult MatchStatement(const InstructionFields& fields, const MatchContext& context);

// OperationTypeMismatch for a mnemonic no instruction of `dialect` goes by.
Fault UnknownMnemonic(std::string_view mnemonic, Dialect dialect);

}  // namespace hd61700
