#pragma once

#include <cstddef>
#include <cstdint>

#include "mc/instruction_table.h"
#include "mc/operand_kind.h"
#include "mc/operation_facts.h"

namespace hd61700 {

// Where an entry's data lie for its timing: an operand through an index
// register, else one through a register pair, else an immediate or the
// address or displacement a jump goes by, else registers. Conditions,
// counts and the optional jump do not count.
constexpr DataPlace DataPlaceOf(const InstructionEntry& entry) {
  DataPlace place = DataPlace::Registers;
  for (size_t i = 0; i < entry.operandKinds.size(); ++i) {
    const uint16_t kind = entry.operandKinds[i];
    const OperandRole role = entry.operandRoles[i];
    const uint16_t form = kind & kFormMask;
    if (role == OperandRole::JumpAfter || role == OperandRole::Condition) {
      continue;
    }
    if (form >= OperandKind::IxPlus && form <= OperandKind::IzMinus) {
      return DataPlace::Indexed;
    }
    if (form == OperandKind::Ind) {
      place = DataPlace::Pointer;
    } else if (place == DataPlace::Registers &&
               (kind == OperandKind::Imm5 || kind == OperandKind::Imm8 ||
                kind == OperandKind::Imm16 || kind == OperandKind::Rel)) {
      place = DataPlace::Immediate;
    }
  }
  return place;
}

// An entry's cycles: its charge (the optional jump's included), and the
// charge for each byte of an M form's count or each further byte of a block
// transfer or search.
struct EntryCycles {
  uint8_t base = 0;
  uint8_t perByte = 0;
};

constexpr EntryCycles CyclesOf(const InstructionEntry& entry) {
  const Timing& timing =
      FactsOf(entry.operation).timings.byPlace[static_cast<size_t>(DataPlaceOf(entry))];
  const uint8_t base = entry.width == Width::Byte   ? timing.byte
                       : entry.width == Width::Word ? timing.word
                                                    : timing.multiple;
  const uint8_t jump = HasRole(entry, OperandRole::JumpAfter) ? kOptionalJumpCycles : 0;
  return {static_cast<uint8_t>(base + jump), timing.perByte};
}

}  // namespace hd61700
