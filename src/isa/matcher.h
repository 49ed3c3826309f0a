#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/error_code.h"
#include "isa/dialects.h"

namespace hd61700 {

constexpr uint16_t ExactKindMask = 0xFFF8;
constexpr uint16_t GenericKindMask = 0xFF88;

using KindMasks = std::array<uint16_t, 4>;

// The masks of each matching attempt of a statement, in order: one exact
// attempt once SX, SY or SZ was named; at level 1 the register-specific short
// forms first, then the attempts that relax operand 1, operand 2, both; at
// level 0 one generic attempt.
std::span<const KindMasks> MatchingAttempts(bool specificRegisterNamed, uint16_t level);

struct MatchResult {
  uint16_t entryIndex = 0;
  uint8_t length = 0;
};

// Chooses the first table entry of the translated mnemonic whose operand
// kinds fit `operandKinds` (index 1..4) under `masks` (index 0..3 for
// operands 1..4). Returns Ok with the entry and `locationCounter` advanced
// by its length; AssembleAddressOverflow (counter unchanged) when it would
// pass 0x10000; IllegalOperand when the name exists but no form fits;
// OperationTypeMismatch when the name is unknown or refused.
ErrorCode MatchInstruction(const MnemonicInput& input, const std::array<uint16_t, 5>& operandKinds,
                           const KindMasks& masks, uint32_t& locationCounter, MatchResult& result,
                           bool& kcFormWarning);

}  // namespace hd61700
