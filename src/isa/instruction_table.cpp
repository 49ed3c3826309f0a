#include "isa/instruction_table.h"

#include <algorithm>

#include "isa/instruction_families.h"

namespace hd61700 {

namespace {

static_assert(ExpandInstructionRules().count == kInstructionCount,
              "the family rules must produce every entry exactly once");

constexpr bool StrictlyAscending(const std::array<InstructionEntry, kInstructionCount>& table) {
  for (size_t i = 1; i < table.size(); ++i) {
    if (!OrderedBefore(table[i - 1], table[i])) {
      return false;
    }
  }
  return true;
}

// Every entry names its operation, every operand it has a role and no
// position without an operand has one; only an Unknown operation has
// operands of unknown role.
constexpr bool EveryEntryHasOperationAndRoles(
    const std::array<InstructionEntry, kInstructionCount>& table) {
  for (const InstructionEntry& entry : table) {
    if (entry.operation == Operation::None) {
      return false;
    }
    for (size_t i = 0; i < entry.operandKinds.size(); ++i) {
      const bool hasOperand = entry.operandKinds[i] != OperandNone;
      const OperandRole role = entry.operandRoles[i];
      if (hasOperand != (role != OperandRole::None) ||
          (role == OperandRole::Unknown && entry.operation != Operation::Unknown)) {
        return false;
      }
    }
  }
  return true;
}

// Every operation but None is named by some entry.
constexpr bool EveryOperationIsUsed(const std::array<InstructionEntry, kInstructionCount>& table) {
  std::array<bool, kOperationCount> used{};
  for (const InstructionEntry& entry : table) {
    used[static_cast<size_t>(entry.operation)] = true;
  }
  return std::count(used.begin() + 1, used.end(), false) == 0;
}

}  // namespace

constexpr std::array<InstructionEntry, kInstructionCount> InstructionTable =
    BuildInstructionTable();

static_assert(StrictlyAscending(InstructionTable),
              "no two entries may share an opcode and second-byte template");
static_assert(EveryEntryHasOperationAndRoles(InstructionTable),
              "every entry must name its operation and the role of each operand");
static_assert(EveryOperationIsUsed(InstructionTable), "every operation must have an entry");

}  // namespace hd61700
