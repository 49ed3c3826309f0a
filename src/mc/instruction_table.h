#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "mc/operand_kind.h"
#include "mc/operation.h"

namespace hd61700 {

// One operand form of one mnemonic.
struct InstructionEntry {
  uint8_t opcode = 0;
  uint8_t secondByteTemplate = 0;
  uint8_t length = 0;
  uint8_t encodingClass = 0;
  std::array<char, 6> mnemonic{};
  std::array<uint16_t, 4> operandKinds{};  // positions 1..4
  Operation operation = Operation::None;
  Width width = Width::Byte;
  std::array<OperandRole, 4> operandRoles{};  // positions 1..4

  constexpr std::string_view Mnemonic() const {
    return std::string_view(mnemonic.data(), std::char_traits<char>::length(mnemonic.data()));
  }
};

// Whether one of the entry's operands plays `role`.
constexpr bool HasRole(const InstructionEntry& entry, OperandRole role) {
  return std::find(entry.operandRoles.begin(), entry.operandRoles.end(), role) !=
         entry.operandRoles.end();
}

// The operands the entry takes: those before its first empty position.
constexpr size_t OperandCount(const InstructionEntry& entry) {
  size_t count = 0;
  while (count < entry.operandKinds.size() && entry.operandKinds[count] != OperandKind::None) {
    ++count;
  }
  return count;
}

constexpr size_t kInstructionCount = 1125;

// The whole instruction set in ascending (opcode, secondByteTemplate) order;
// the first fitting entry of a mnemonic wins.
extern const std::array<InstructionEntry, kInstructionCount> InstructionTable;

}  // namespace hd61700
