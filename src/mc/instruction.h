#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/addressing.h"
#include "mc/instruction_table.h"
#include "mc/relative_jump.h"

namespace hd61700 {

constexpr size_t kMaxOperands = 4;

// One instruction as matching, encoding and decoding see it: the table entry
// and the operand values. A relative jump operand holds its target address,
// unless `jumpSign` says the displacement is written as +n or -n.
struct Instruction {
  uint16_t entryIndex = 0;
  std::array<uint16_t, kMaxOperands> values{};  // index 0 for operand 1
  JumpSign jumpSign = JumpSign::None;
  // Which operands named an Address symbol (set by matching only).
  std::array<bool, kMaxOperands> namesAddress{};
  // LDM or STM read in its two-operand KC form (set by matching only).
  bool kcForm = false;

  const InstructionEntry& Entry() const { return InstructionTable[entryIndex]; }
};

// Where an instruction stands: its address and how addresses count.
struct Placement {
  uint16_t address = 0;
  Addressing addressing;

  // The bytes an entry of `length` bytes fills here.
  uint8_t Occupied(uint8_t length) const {
    return static_cast<uint8_t>(addressing.Occupied(length));
  }
  // The address of the last byte (last word) of an entry of `length` bytes:
  // where relative jumps count from.
  uint16_t Last(uint8_t length) const { return addressing.LastAddress(address, length); }
};

}  // namespace hd61700
