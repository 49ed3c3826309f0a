#include "mc/instruction_table.h"

#include <algorithm>

#include "mc/cycles.h"
#include "mc/encoding_class.h"
#include "mc/instruction_families.h"
#include "mc/operand_kind.h"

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
      const bool hasOperand = entry.operandKinds[i] != OperandKind::None;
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

// Each entry agrees with its class's layout: the same length; template bits
// only where no field is; every operand that carries a value held by a field
// or implied by the form, the others by none; no implied register in byte 1,
// whose register bits there select the form.
constexpr bool EveryEntryFitsItsLayout(
    const std::array<InstructionEntry, kInstructionCount>& table) {
  for (const InstructionEntry& entry : table) {
    const uint8_t encodingClass = entry.encodingClass;
    if (encodingClass >= kEncodingClassCount || entry.length != LengthOf(encodingClass) ||
        (entry.secondByteTemplate & ~TemplateMask(encodingClass)) != 0) {
      return false;
    }
    for (size_t i = 0; i < entry.operandKinds.size(); ++i) {
      const uint16_t kind = entry.operandKinds[i];
      const bool carriesValue = kind != OperandKind::None && (kind & kFormMask) < OperandKind::Pe;
      const std::optional<OperandField> field = FieldOf(encodingClass, i + 1);
      if (carriesValue != (field.has_value() || IsImpliedRegister(kind)) ||
          (field && field->byte == 1 && IsImpliedRegister(kind))) {
        return false;
      }
    }
  }
  return true;
}

// Every entry of a known operation has its time: a charge, and for an M
// form or a block transfer or search a charge per byte.
constexpr bool EveryEntryIsTimed(const std::array<InstructionEntry, kInstructionCount>& table) {
  for (const InstructionEntry& entry : table) {
    const EntryCycles cycles = CyclesOf(entry);
    const bool perByte =
        entry.width == Width::Multiple || FactsOf(entry.operation).group == OperationGroup::Block;
    if (entry.operation != Operation::Unknown &&
        (cycles.base == 0 || (perByte && cycles.perByte == 0))) {
      return false;
    }
  }
  return true;
}

}  // namespace

constexpr std::array<InstructionEntry, kInstructionCount> InstructionTable =
    BuildInstructionTable();

static_assert(StrictlyAscending(InstructionTable),
              "no two entries may share an opcode and second-byte template");
static_assert(EveryEntryHasOperationAndRoles(InstructionTable),
              "every entry must name its operation and the role of each operand");
static_assert(EveryOperationIsUsed(InstructionTable), "every operation must have an entry");
static_assert(EveryEntryFitsItsLayout(InstructionTable),
              "every entry must fit the layout of its encoding class");
static_assert(EveryEntryIsTimed(InstructionTable), "every entry must have its cycles");

}  // namespace hd61700
