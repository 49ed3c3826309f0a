/*
 * Turns the instruction table into two lookups worked out in advance: a Form for each table entry,
 * and for each pair of first and second bytes the entry that describes it and its length.
 * BuildForm fills a Form from an entry's operand roles and kinds, then asks CyclesOf for the
 * charge, which depends on the places already filled in. The DecodeTable constructor builds the
 * forms first, because the length lookup copies from them, and then walks the table one opcode at
 * a time. Decoding hands out the single shared table, which callers can only read.
 */
#include "sim/decode_table.h"

#include <cstddef>
#include <optional>

#include "isa/encoding_class.h"
#include "isa/operand_kind.h"

namespace hd61700::sim {

namespace {

// The one bit of the second byte that the constructor's fallback still compares after it has given
// up on the other distinguishing bits.
constexpr uint8_t kJumpBit = 0x80;

// The zero mask of a default Field makes the immediate read as 0 for a class that holds no value.
struct Field {
  uint8_t shift = 0;
  uint16_t mask = 0;
};

// Where the value of the class's value field lies in the operand bytes
// b1 | b2 << 8 | b3 << 16: the immediate, offset, address or displacement
// that the class layout places in the bytes.
Field ValueField(uint8_t encodingClass) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    // Operand bytes count from 1, the byte after the opcode, so byte 1 gives shift 0, byte 2 gives
    // 8 and byte 3 gives 16.
    const auto shift = static_cast<uint8_t>((field.byte - 1) * 8);
    switch (field.shape) {
      case FieldShape::Imm5:
      case FieldShape::Byte:
      case FieldShape::Displacement:
        return {shift, FieldBits(field.shape)};
      // A word takes in the following byte as its high half: at byte 2 the shift is 8, and the
      // mask then keeps b2 | b3 << 8.
      case FieldShape::Word:
        return {shift, 0xFFFF};
      default:
        break;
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

// Positions count from 1, so 0 must not be passed. The tests run from the most specific kind to
// the least, and whatever none of them claims becomes Special.
Place PlaceOf(const InstructionEntry& entry, size_t position) {
  const uint16_t kind = entry.operandKinds[position - 1];
  const uint16_t form = kind & kFormMask;
  if (kind == OperandKind::None) {
    return Place::None;
  }
  if (IsImmediateKind(kind)) {
    return Place::Immediate;
  }
  // No form bits means the register is named directly, not used as an address. Only a general
  // register held in byte 1 counts as Register; the rest are found through the second-register
  // rule.
  if (form == 0 && (kind & OperandKind::Reg) != 0) {
    const bool general = (kind & RegisterSubKind::Mask) == RegisterSubKind::General;
    return general && RegisterInFirstByte(entry.encodingClass, position) ? Place::Register
                                                                         : Place::SecondRegister;
  }
  if (form == OperandKind::Ind) {
    return Place::Indirect;
  }
  // This range test needs the indexed forms to stay contiguous from IxPlus to IzMinus, with no
  // other form numbered between them.
  if (form >= OperandKind::IxPlus && form <= OperandKind::IzMinus) {
    return Place::Indexed;
  }
  return Place::Special;
}

// Z, NC and LZ become NZ, C and LNZ by adding 4, as in 0 and 4 for Z and NZ. UZ has no such
// partner, because 7 stands for "always", which is also what any other kind yields.
constexpr uint8_t ConditionOf(uint16_t kind) {
  switch (kind) {
    case OperandKind::CondZ:
      return 0;
    case OperandKind::CondNc:
      return 1;
    case OperandKind::CondLz:
      return 2;
    case OperandKind::CondUz:
      return 3;
    case OperandKind::CondNz:
      return 4;
    case OperandKind::CondC:
      return 5;
    case OperandKind::CondLnz:
      return 6;
    default:
      return 7;
  }
}

// For a Multiple form the charge is base + perByte * count, so {5, 5} with a count of 3 comes to
// 20. Other widths leave perByte at 0.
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
      // Without an indexed destination, binary addition and subtraction cost the same as the
      // decimal ones.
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
      // Indexed has to be tested before `memory`, which is true for it as well: a Multiple form
      // would otherwise lose its charge per byte. Four bytes cost 8 + 4 * 3 = 20.
      if (form.destination == Place::Indexed || form.source == Place::Indexed) {
        return multiple ? Cycles{8, 3} : Cycles{static_cast<uint8_t>(word ? 14 : 11)};
      }
      // Only Indirect is left here. It comes before the immediate test so that a word immediate
      // stored through a pointer is charged 14, not the 11 of a store into a register.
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
      // An immediate costs 15 whatever the width; a store from registers is charged like a load.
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
  // Operations without a case of their own, calls and returns among them, cost the plain 6.
  return {6};
}

// Roles that the entry lacks leave the defaults in place: None for a Place, 7 for the condition.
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
          // A displacement lies in the instruction's bytes like an absolute address, so it is
          // marked Immediate whatever PlaceOf answered, and relativeTarget alone tells the two
          // apart.
          form.target = Place::Immediate;
        }
        break;
      case OperandRole::Condition:
        form.condition = ConditionOf(kind);
        break;
      case OperandRole::JumpAfter:
        form.jumpAfter = true;
        break;
      default:
        break;
    }
    // Checked outside the role switch because the indexed operand may be the source or the
    // destination. Operands of other forms leave the flag alone.
    if ((kind & kFormMask) >= OperandKind::IxPlus && (kind & kFormMask) <= OperandKind::IzMinus) {
      form.registerOffset = (kind & OperandKind::Reg) != 0;
    }
  }
  const Field field = ValueField(entry.encodingClass);
  form.immediateShift = field.shift;
  form.immediateMask = field.mask;
  // This must follow the operand loop, since CyclesOf reads the destination, source and target.
  const Cycles cycles = CyclesOf(form);
  form.cycles = static_cast<uint8_t>(cycles.base + (form.jumpAfter ? 3 : 0));
  form.cyclesPerByte = cycles.perByte;
  // Set even where a condition may fail, as it is decided per entry and not per run. A new
  // operation that writes PC has to be added here, or a loop that keeps PC in a local would carry
  // on at the next instruction.
  form.movesPc = form.jumpAfter || form.operation == Operation::Jump ||
                 form.operation == Operation::Call || form.operation == Operation::Return ||
                 form.operation == Operation::ReturnFromInterrupt ||
                 form.operation == Operation::Trap;
  return form;
}

// The operations whose slot the processor reads as a register index from the
// bytes, so a slot without an entry still runs.
bool ReadsRegisterIndexFromBytes(Operation operation) {
  return operation == Operation::PutByteRegister || operation == Operation::GetByteRegister ||
         operation == Operation::PutWordRegister || operation == Operation::GetWordRegister;
}

}  // namespace

// Entries of one opcode must be adjacent in InstructionTable: a second group of the same opcode
// further on would overwrite all 256 slots of the first.
DecodeTable::DecodeTable() {
  // Opcodes that the table lacks keep this mark, and their lengths stay 0.
  index_.fill(kUndefined);
  for (size_t i = 0; i < InstructionTable.size(); ++i) {
    forms_[i] = BuildForm(InstructionTable[i], static_cast<uint16_t>(i));
  }
  size_t first = 0;
  while (first < InstructionTable.size()) {
    const uint8_t opcode = InstructionTable[first].opcode;
    size_t end = first;
    // Stays 0 when the opcode has a single entry, which then matches every second byte.
    uint8_t distinguishing = 0;
    // Entries differ in the bits that both templates fix (`TemplateMask`)
    // and hold differently; the bits a field fills are operands.
    while (end < InstructionTable.size() && InstructionTable[end].opcode == opcode) {
      const InstructionEntry& entry = InstructionTable[end];
      const InstructionEntry& head = InstructionTable[first];
      // For example, templates 0x00 and 0x40, with bit 6 fixed in both, set 0x40 here.
      distinguishing |= static_cast<uint8_t>((entry.secondByteTemplate ^ head.secondByteTemplate) &
                                             TemplateMask(entry.encodingClass) &
                                             TemplateMask(head.encodingClass));
      ++end;
    }
    for (unsigned second = 0; second < 0x100; ++second) {
      uint16_t chosen = kUndefined;
      // With 0x40 distinguishing, second byte 0x45 fails against template 0x00 (0x45 & 0x40 is not
      // 0) and matches 0x40 (0x05 & 0x40 is 0). Where several entries match, the first in table
      // order wins.
      for (size_t i = first; i < end && chosen == kUndefined; ++i) {
        if (((InstructionTable[i].secondByteTemplate ^ second) & distinguishing) == 0) {
          chosen = static_cast<uint16_t>(i);
        }
      }
      // Runs only when no entry matched exactly. The first register-index operation that agrees in
      // the top bit takes the slot; if the entries do not differ in that bit, the first such
      // operation does.
      for (size_t i = first; i < end && chosen == kUndefined; ++i) {
        if (ReadsRegisterIndexFromBytes(InstructionTable[i].operation) &&
            ((InstructionTable[i].secondByteTemplate ^ second) & distinguishing & kJumpBit) == 0) {
          chosen = static_cast<uint16_t>(i);
        }
      }
      // The opcode goes in the low half, so opcode 0x12 with second byte 0x34 lands at 0x3412.
      index_[second << 8 | opcode] = chosen;
      // The test also keeps kUndefined from being used as an index into forms_.
      lengths_[second << 8 | opcode] = chosen == kUndefined ? 0 : forms_[chosen].length;
    }
    first = end;
  }
}

const DecodeTable& Decoding() {
  // A function-local static is constructed on the first call only, so the returned reference stays
  // valid until the program exits.
  static const DecodeTable table;
  return table;
}

}  // namespace hd61700::sim
