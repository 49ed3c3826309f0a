#include "sim/form_table.h"

#include <cstddef>
#include <optional>

#include "isa/control_flow.h"
#include "isa/operand_kind.h"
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
  if (form == 0 && (kind & OperandKind::Reg) != 0) {
    const bool general = (kind & RegisterSubKind::Mask) == RegisterSubKind::General;
    return general && RegisterInFirstByte(entry.encodingClass, position) ? Place::Register
                                                                         : Place::SecondRegister;
  }
  if (form == OperandKind::Ind) {
    return Place::Indirect;
  }
  if (form >= OperandKind::IxPlus && form <= OperandKind::IzMinus) {
    return Place::Indexed;
  }
  return Place::Special;
}

// The number in SIR of the specific index register an operand names: SX,
// SY or SZ itself (PSR, GSR), or a register reached through it.
std::optional<uint8_t> SpecificIndexOf(uint16_t kind) {
  switch (kind & kFormMask) {
    case OperandKind::Sx:
      return 0;
    case OperandKind::Sy:
      return 1;
    case OperandKind::Sz:
      return 2;
    default:
      break;
  }
  if (!IsRegisterKind(kind)) {
    return std::nullopt;
  }
  switch (kind & RegisterSubKind::Mask) {
    case RegisterSubKind::Sx:
      return 0;
    case RegisterSubKind::Sy:
      return 1;
    case RegisterSubKind::Sz:
      return 2;
    default:
      return std::nullopt;
  }
}

// The flag test of each condition: it holds when F AND mask is want.
struct ConditionTest {
  uint16_t kind = OperandKind::None;
  uint8_t mask = 0;
  uint8_t want = 0;
};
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
  return {};
}

struct Cycles {
  uint8_t base = 0;
  uint8_t perByte = 0;
};

// The processor's charge for an instruction, its fetch included; the
// optional jump adds 3, a taken call 6 and each further byte of a block
// transfer or search 6 (added where they happen).
Cycles CyclesOf(const Form& form) {
  const bool word = form.width == Width::Word;
  const bool multiple = form.width == Width::Multiple;
  const bool memory = form.destination == Place::Indexed || form.source == Place::Indexed ||
                      form.destination == Place::Indirect || form.source == Place::Indirect;
  switch (form.operation) {
    case Operation::Add:
    case Operation::AddCompare:
    case Operation::Subtract:
    case Operation::SubtractCompare:
      if (form.destination == Place::Indexed) {
        return {static_cast<uint8_t>(word ? 18 : 12)};
      }
      [[fallthrough]];
    case Operation::AddBcd:
    case Operation::AddBcdCompare:
    case Operation::SubtractBcd:
    case Operation::SubtractBcdCompare:
      if (multiple) {
        return {5, 5};
      }
      return {static_cast<uint8_t>(word ? 11 : 6)};
    case Operation::And:
    case Operation::AndCompare:
    case Operation::Nand:
    case Operation::NandCompare:
    case Operation::Or:
    case Operation::OrCompare:
    case Operation::Xor:
    case Operation::XorCompare:
      if (multiple) {
        return {3, 3};
      }
      return {static_cast<uint8_t>(word ? 11 : 6)};
    case Operation::Load:
    case Operation::Store:
    case Operation::LoadIncrement:
    case Operation::StoreIncrement:
      if (form.destination == Place::Indexed || form.source == Place::Indexed) {
        return multiple ? Cycles{8, 3} : Cycles{static_cast<uint8_t>(word ? 14 : 11)};
      }
      if (memory) {
        return {static_cast<uint8_t>(word ? 14 : 11)};
      }
      if (form.source == Place::Immediate) {
        // ST n,$r and LDW $r,nn take a memory instruction's time; LD $r,n not.
        return {static_cast<uint8_t>(form.operation == Operation::Store ? 11 : word ? 14 : 6)};
      }
      return multiple ? Cycles{5, 5} : Cycles{static_cast<uint8_t>(word ? 11 : 6)};
    case Operation::LoadDecrement:
    case Operation::StoreDecrement:
      return multiple ? Cycles{6, 3} : Cycles{static_cast<uint8_t>(word ? 12 : 9)};
    case Operation::RotateDown:
    case Operation::RotateUp:
    case Operation::ShiftDown:
    case Operation::ShiftUp:
    case Operation::DigitShiftDown:
    case Operation::DigitShiftUp:
    case Operation::ByteShiftDown:
    case Operation::ByteShiftUp:
      return multiple ? Cycles{3, 5} : Cycles{static_cast<uint8_t>(word ? 14 : 6)};
    case Operation::Negate:
    case Operation::Invert:
      return multiple ? Cycles{3, 5} : Cycles{static_cast<uint8_t>(word ? 11 : 6)};
    case Operation::PutWordRegister:
    case Operation::GetWordRegister:
      return {11};
    case Operation::GetFlags:
    case Operation::GetPort:
      return {static_cast<uint8_t>(word ? 11 : 6)};
    case Operation::LcdStore:
      if (form.source == Place::Immediate) {
        return {15};
      }
      [[fallthrough]];
    case Operation::LcdLoad:
      return multiple ? Cycles{6, 8} : Cycles{static_cast<uint8_t>(word ? 22 : 14)};
    case Operation::PushSystem:
    case Operation::PushUser:
      return multiple ? Cycles{6, 3} : Cycles{static_cast<uint8_t>(word ? 15 : 12)};
    case Operation::PopSystem:
    case Operation::PopUser:
      return multiple ? Cycles{8, 3} : Cycles{static_cast<uint8_t>(word ? 17 : 14)};
    case Operation::Jump:
      return {static_cast<uint8_t>(
          form.target == Place::Register || form.target == Place::Indirect ? 8 : 6)};
    case Operation::Trap:
      return {12};
    case Operation::ReturnFromInterrupt:
      return {11};
    case Operation::BlockTransferUp:
    case Operation::BlockTransferDown:
    case Operation::BlockTransferUpStop:
    case Operation::BlockTransferDownStop:
    case Operation::SearchUp:
    case Operation::SearchDown:
      return {12};
    default:
      break;
  }
  return {6};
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
      form.specificIndex = SpecificIndexOf(kind).value_or(form.specificIndex);
    }
    const uint16_t operandForm = kind & kFormMask;
    if (operandForm >= OperandKind::IxPlus && operandForm <= OperandKind::IzMinus) {
      form.registerOffset = (kind & OperandKind::Reg) != 0;
      form.offsetBackward = operandForm == OperandKind::IxMinus || operandForm == OperandKind::IzMinus;
      form.throughIz = operandForm == OperandKind::IzPlus || operandForm == OperandKind::IzMinus;
    }
  }
  form.value = ValueField(entry.encodingClass);
  form.jump = JumpAfterField(entry);
  const Cycles cycles = CyclesOf(form);
  form.cycles = static_cast<uint8_t>(cycles.base + (form.jumpAfter ? 3 : 0));
  form.cyclesPerByte = cycles.perByte;
  form.movesPc = MovesPc(ControlFlowOf(entry));
  return form;
}

}  // namespace

FormTable::FormTable() {
  for (size_t i = 0; i < InstructionTable.size(); ++i) {
    forms_[i] = BuildForm(InstructionTable[i], static_cast<uint16_t>(i));
  }
}

const FormTable& Forms() {
  static const FormTable table;
  return table;
}

}  // namespace hd61700::sim
