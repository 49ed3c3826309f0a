/*
 * Finds the table entry for one statement by comparing masked operand kinds. The masks of an
 * attempt apply to the operands, while the table side has fixed masks of its own, so relaxing an
 * attempt lets SX, SY or SZ fit a general form but never lets a general register fit a short form.
 * MatchInstruction makes a single attempt with the masks it is given; MatchingAttempts supplies
 * the masks in the order to try them.
 */
#include "isa/matcher.h"

#include "common/assembler_state.h"
#include "isa/instruction_table.h"
#include "isa/mnemonic_index.h"

namespace hd61700 {

namespace {

// The table's side of each comparison: positions 3 and 4 never hold a
// register, so only positions 1 and 2 keep the sub-kind.
constexpr KindMasks kEntryMasks{ExactKindMask, ExactKindMask, GenericKindMask, GenericKindMask};

constexpr uint16_t E = ExactKindMask;
constexpr uint16_t G = GenericKindMask;
constexpr std::array<KindMasks, 1> kNamedAttempts{{{E, E, G, G}}};
constexpr std::array<KindMasks, 4> kLevelOneAttempts{{
    {E, E, G, G},
    {G, E, G, G},
    {E, G, G, G},
    {G, G, G, G},
}};
constexpr std::array<KindMasks, 1> kLevelZeroAttempts{{{G, G, G, G}}};

bool Fits(const InstructionEntry& entry, const std::array<uint16_t, 5>& operandKinds,
          const KindMasks& masks) {
  for (size_t i = 0; i < masks.size(); ++i) {
    // Bits 2..0 drop out on both sides, so an OperandImm8 entry (0x000B) equals a plain number
    // (0x0008). Under the generic mask $31 (0x00B0) becomes 0x0080 and fits OperandReg.
    if ((entry.operandKinds[i] & kEntryMasks[i]) != (operandKinds[i + 1] & masks[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const KindMasks> MatchingAttempts(bool specificRegisterNamed, uint16_t level) {
  if (specificRegisterNamed) {
    return kNamedAttempts;
  }
  return level != 0 ? std::span<const KindMasks>(kLevelOneAttempts) : kLevelZeroAttempts;
}

ErrorCode MatchInstruction(const MnemonicInput& input, const std::array<uint16_t, 5>& operandKinds,
                           const KindMasks& masks, uint32_t& locationCounter, MatchResult& result,
                           bool& kcFormWarning) {
  const std::optional<std::string> name = TranslateMnemonic(input, kcFormWarning);
  if (!name) {
    return ErrorCode::OperationTypeMismatch;
  }
  const std::span<const uint16_t> entries = EntriesNamed(*name);
  if (entries.empty()) {
    return ErrorCode::OperationTypeMismatch;
  }
  for (const uint16_t index : entries) {
    const InstructionEntry& entry = InstructionTable[index];
    if (!Fits(entry, operandKinds, masks)) {
      continue;
    }
    result.entryIndex = index;
    result.length = entry.length;
    // The end may equal kAddressSpace but not exceed it. Checking before the addition leaves the
    // counter alone on failure, though result is already filled.
    if (locationCounter + entry.length > kAddressSpace) {
      return ErrorCode::AssembleAddressOverflow;
    }
    locationCounter += entry.length;
    return ErrorCode::Ok;
  }
  return ErrorCode::IllegalOperand;
}

}  // namespace hd61700
