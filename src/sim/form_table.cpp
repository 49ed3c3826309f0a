/*
 * Works out in advance, for each entry of the instruction table, a flat Form that says where its
 * operands lie, which flag test guards it and what it costs in cycles. BuildForm goes through the
 * operand positions, sorting operands with PlaceOf, SpecificIndexOf and TestOf, then adds the
 * field readers found in the class layout and the cycle and control-flow facts. Forms() constructs
 * the one table on its first call, and after that a lookup is plain array indexing. A compile-time
 * check ties the class layouts to the constant readers declared in the header.
 */
#include "sim/form_table.h"

#include <cstddef>
#include <optional>

#include "mc/control_flow.h"
#include "mc/cycles.h"
#include "mc/operand_kind.h"
#include "sim/machine_state.h"

namespace hd61700::sim {

namespace {

// Every register field of byte 1 and byte 2 and every count field is where
// the executor's constant readers look.
constexpr bool FieldsWhereTheExecutorReadsThem() {
  for (const ClassLayout& layout : kClassLayouts) {
    for (size_t i = 0; i < layout.fieldCount; ++i) {
      const OperandField& field = layout.fields[i];
      const FieldReader reader = ReaderOf(field);
      // Byte 1 registers and counts must match in both shift and mask, byte 2 registers in shift
      // alone. A register field in any other byte fails the check, and the remaining shapes pass
      // because they are read through per-form readers instead.
      const bool agrees =
          field.shape == FieldShape::Count
              ? reader.shift == kCount.shift && reader.mask == kCount.mask
          : field.shape == FieldShape::Register && field.byte == 1
              ? reader.shift == kFirstRegister.shift && reader.mask == kFirstRegister.mask
          : field.shape == FieldShape::Register
              ? field.byte == 2 && reader.shift == kSecondRegister.shift
              : true;
      if (!agrees) {
        return false;
      }
    }
  }
  return true;
}
static_assert(FieldsWhereTheExecutorReadsThem(),
              "register fields must lie in byte 1 or 2 and counts where kCount reads them");

// Where the value of the class's value field lies in the operand bytes: the
// immediate, offset, address or displacement that the layout places there.
FieldReader ValueField(uint8_t encodingClass) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  // The first field with one of these shapes wins, so a class is expected to hold at most one
  // value. A class without any gets a default reader.
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    switch (field.shape) {
      case FieldShape::Imm5:
      case FieldShape::Byte:
      case FieldShape::Word:
      case FieldShape::Displacement:
        return ReaderOf(field);
      default:
        break;
    }
  }
  return {};
}

// The displacement of the optional jump after the operation.
FieldReader JumpAfterField(const InstructionEntry& entry) {
  // Positions count from 1, as FieldOf expects, while the role array counts from 0. The
  // dereference relies on the layout having a field for each JumpAfter position.
  for (size_t position = 1; position <= entry.operandRoles.size(); ++position) {
    if (entry.operandRoles[position - 1] == OperandRole::JumpAfter) {
      return ReaderOf(*FieldOf(entry.encodingClass, position));
    }
  }
  return {};
}

// Whether the class keeps operand `position`'s register number in byte 1.
bool RegisterInFirstByte(uint8_t encodingClass, size_t position) {
  const std::optional<OperandField> field = FieldOf(encodingClass, position);
  return field && field->byte == 1 && field->shape == FieldShape::Register;
}

bool IsImmediateKind(uint16_t kind) {
  return kind == OperandKind::Imm5 || kind == OperandKind::Imm8 || kind == OperandKind::Imm16;
}

Place PlaceOf(const InstructionEntry& entry, size_t position) {
  const uint16_t kind = entry.operandKinds[position - 1];
  const uint16_t form = kind & kFormMask;
  if (kind == OperandKind::None) {
    return Place::None;
  }
  if (IsImmediateKind(kind)) {
    return Place::Immediate;
  }
  // A form of 0 with the Reg bit set is a plain register operand. Only a general register held in
  // byte 1 becomes Register; one held elsewhere, or one reached through SX, SY or SZ, becomes
  // SecondRegister.
  if (form == 0 && (kind & OperandKind::Reg) != 0) {
    const bool general = (kind & RegisterSubKind::Mask) == RegisterSubKind::General;
    return general && RegisterInFirstByte(entry.encodingClass, position) ? Place::Register
                                                                         : Place::SecondRegister;
  }
  if (form == OperandKind::Ind) {
    return Place::Indirect;
  }
  // The range test relies on the Ix and Iz forms being numbered without other forms between them.
  if (form >= OperandKind::IxPlus && form <= OperandKind::IzMinus) {
    return Place::Indexed;
  }
  return Place::Special;
}

// SX, SY and SZ: their place in SIR, the operand form that names the
// register itself (PSR, GSR) and the sub-kind of a register reached through
// it.
struct SpecificIndexKinds {
  uint8_t index = 0;
  uint16_t form = 0;
  uint16_t subKind = 0;
};
constexpr SpecificIndexKinds kSpecificIndexKinds[] = {
    {SpecificIndex::X, OperandKind::Sx, RegisterSubKind::Sx},
    {SpecificIndex::Y, OperandKind::Sy, RegisterSubKind::Sy},
    {SpecificIndex::Z, OperandKind::Sz, RegisterSubKind::Sz},
};

// The place in SIR of the specific index register an operand names.
std::optional<uint8_t> SpecificIndexOf(uint16_t kind) {
  for (const SpecificIndexKinds& names : kSpecificIndexKinds) {
    // An operand can name the register in two ways: directly, by its form, or as the implied
    // register that supplies a register number, by its sub-kind.
    if ((kind & kFormMask) == names.form ||
        (IsImpliedRegister(kind) && (kind & RegisterSubKind::Mask) == names.subKind)) {
      return names.index;
    }
  }
  return std::nullopt;
}

// The flag test of each condition: it holds when F AND mask is want.
struct ConditionTest {
  uint16_t kind = OperandKind::None;
  uint8_t mask = 0;
  uint8_t want = 0;
};
// For example, CondNc has mask Carry and want 0, so it holds while carry is clear; CondC has the
// same mask but wants the bit set.
constexpr ConditionTest kConditionTests[] = {
    {OperandKind::CondZ, FlagBit::NotZero, 0},
    {OperandKind::CondNc, FlagBit::Carry, 0},
    {OperandKind::CondLz, FlagBit::LowNotZero, 0},
    {OperandKind::CondUz, FlagBit::HighNotZero, 0},
    {OperandKind::CondNz, FlagBit::NotZero, FlagBit::NotZero},
    {OperandKind::CondC, FlagBit::Carry, FlagBit::Carry},
    {OperandKind::CondLnz, FlagBit::LowNotZero, FlagBit::LowNotZero},
};

ConditionTest TestOf(uint16_t kind) {
  for (const ConditionTest& test : kConditionTests) {
    if (test.kind == kind) {
      return test;
    }
  }
  // Mask 0 with want 0 holds for every F, so an unlisted kind gives an unconditional test. Form
  // has the same defaults, which is why entries without a condition operand run unconditionally.
  return {};
}

Form BuildForm(const InstructionEntry& entry, uint16_t index) {
  Form form;
  form.entry = index;
  form.operation = entry.operation;
  form.width = entry.width;
  form.length = entry.length;
  form.movesLastByteInWordMode = MovesLastByteInWordMode(entry.encodingClass);
  for (size_t position = 1; position <= entry.operandKinds.size(); ++position) {
    const uint16_t kind = entry.operandKinds[position - 1];
    switch (entry.operandRoles[position - 1]) {
      case OperandRole::Destination:
        form.destination = PlaceOf(entry, position);
        break;
      case OperandRole::Source:
        form.source = PlaceOf(entry, position);
        break;
      case OperandRole::Target:
        form.target = PlaceOf(entry, position);
        form.relativeTarget = kind == OperandKind::Rel;
        // A displacement lies in the instruction's bytes, so the target is Immediate whatever
        // PlaceOf returned; relativeTarget keeps it distinct from an absolute address.
        if (form.relativeTarget) {
          form.target = Place::Immediate;
        }
        break;
      case OperandRole::Condition:
        form.conditionMask = TestOf(kind).mask;
        form.conditionWant = TestOf(kind).want;
        break;
      case OperandRole::JumpAfter:
        form.jumpAfter = true;
        break;
      default:
        break;
    }
    if (entry.operandRoles[position - 1] != OperandRole::Condition) {
      // An operand that names no specific index leaves the earlier result in place; if several
      // name one, the last wins.
      form.specificIndex = SpecificIndexOf(kind).value_or(form.specificIndex);
    }
    const uint16_t operandForm = kind & kFormMask;
    // Done for any role, since the indexed operand may be source or destination. IzMinus with the
    // Reg bit, for instance, sets registerOffset, offsetBackward and throughIz.
    if (operandForm >= OperandKind::IxPlus && operandForm <= OperandKind::IzMinus) {
      form.registerOffset = (kind & OperandKind::Reg) != 0;
      form.offsetBackward =
          operandForm == OperandKind::IxMinus || operandForm == OperandKind::IzMinus;
      form.throughIz = operandForm == OperandKind::IzPlus || operandForm == OperandKind::IzMinus;
    }
  }
  form.value = ValueField(entry.encodingClass);
  form.jump = JumpAfterField(entry);
  const EntryCycles cycles = CyclesOf(entry);
  form.cycles = cycles.base;
  form.cyclesPerByte = cycles.perByte;
  form.movesPc = MovesPc(ControlFlowOf(entry));
  return form;
}

}  // namespace

FormTable::FormTable() {
  for (size_t i = 0; i < InstructionTable.size(); ++i) {
    // Forms are stored in table order, so an InstructionTable index is also the index FormOf
    // takes, and it must fit in 16 bits.
    forms_[i] = BuildForm(InstructionTable[i], static_cast<uint16_t>(i));
  }
}

const FormTable& Forms() {
  // A function-local static is initialised once, even when threads race to the first call, and the
  // returned reference stays valid until static destruction at exit.
  static const FormTable table;
  return table;
}

}  // namespace hd61700::sim
