#include "isa/decoder.h"

#include <algorithm>

#include "isa/encoder.h"
#include "isa/encoding_class.h"
#include "isa/operand_kind.h"

namespace hd61700 {

namespace {

// The value a field holds in `bytes` (the byte-addressed layout); relative
// jumps count from `last`.
uint16_t ReadField(const OperandField& field, std::span<const uint8_t> bytes, uint16_t last) {
  const uint8_t byte = bytes[field.byte];
  switch (field.shape) {
    case FieldShape::Register:
    case FieldShape::Imm5:
      return byte & FieldBits(field.shape);
    case FieldShape::Byte:
      return byte;
    case FieldShape::Word:
      return static_cast<uint16_t>(byte | (bytes[field.byte + 1] << 8));
    case FieldShape::Count:
      // A field of 0 reads as 1, which no encoding accepts, so the
      // re-encoding rejects it.
      return static_cast<uint16_t>((byte >> 5) + 1);
    case FieldShape::Jump:
    case FieldShape::Displacement:
      return TargetOf(last, byte);
  }
  return 0;
}

// The operand values of `entry` in the bytes: the implied registers of the
// short forms, the others from their fields.
std::array<uint16_t, kMaxOperands> ReadValues(const InstructionEntry& entry,
                                              std::span<const uint8_t> bytes, uint16_t last) {
  std::array<uint16_t, kMaxOperands> values{};
  for (size_t i = 0; i < kMaxOperands; ++i) {
    if (IsImpliedRegister(entry.operandKinds[i])) {
      values[i] = ImpliedRegisterOf(entry.operandKinds[i]);
    }
  }
  const ClassLayout& layout = LayoutOf(entry.encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    if (!IsImpliedRegister(entry.operandKinds[field.operand - 1])) {
      values[field.operand - 1] = ReadField(field, bytes, last);
    }
  }
  return values;
}

bool RegistersInRange(const InstructionEntry& entry,
                      const std::array<uint16_t, kMaxOperands>& values) {
  for (size_t i = 0; i < kMaxOperands; ++i) {
    if (IsRegisterKind(entry.operandKinds[i]) && values[i] > kMaxRegister) {
      return false;
    }
  }
  return true;
}

bool EncodesTo(const Instruction& instruction, std::span<const uint8_t> bytes, uint8_t length,
               const Placement& placement) {
  const EncodedInstruction encoded = EncodeInstruction(instruction, placement);
  return encoded.error == ErrorCode::Ok &&
         std::equal(bytes.begin(), bytes.begin() + length, encoded.bytes.begin());
}

// The entry's bytes in the byte-addressed layout, where the operands are
// read from: word mode moves the last byte of some three-byte forms behind a
// 0 (the encoding then checks that 0 and every padding byte).
std::array<uint8_t, kMaxInstructionLength> ByteLayout(const InstructionEntry& entry,
                                                      std::span<const uint8_t> bytes,
                                                      Addressing addressing) {
  std::array<uint8_t, kMaxInstructionLength> layout{};
  std::copy_n(bytes.begin(), entry.length, layout.begin());
  if (addressing.Words() && MovesLastByteInWordMode(entry.encodingClass)) {
    layout[2] = bytes[3];
  }
  return layout;
}

// The instruction that entry `index` makes of the bytes, when it makes
// exactly them. A JR whose target the assembler would reach the other way
// round (a backward displacement of 0, or a target past the end of the
// address space) is written with its displacement itself.
std::optional<Instruction> DecodeAs(uint16_t index, std::span<const uint8_t> bytes,
                                    const Placement& placement) {
  const InstructionEntry& entry = InstructionTable[index];
  const uint8_t occupied = placement.Occupied(entry.length);
  const std::array<uint8_t, kMaxInstructionLength> layout =
      ByteLayout(entry, bytes, placement.addressing);
  Instruction instruction{index, ReadValues(entry, layout, placement.Last(entry.length))};
  if (!RegistersInRange(entry, instruction.values)) {
    return std::nullopt;
  }
  if (EncodesTo(instruction, bytes, occupied, placement)) {
    return instruction;
  }
  const std::optional<OperandField> branch = BranchFieldOf(entry.encodingClass);
  if (branch && branch->shape == FieldShape::Displacement) {
    const uint8_t displacement = layout[branch->byte];
    instruction.values[branch->operand - 1] = displacement & kDistanceMask;
    instruction.jumpSign = SignOf(displacement);
    if (EncodesTo(instruction, bytes, occupied, placement)) {
      return instruction;
    }
  }
  return std::nullopt;
}

bool SecondByteFits(const InstructionEntry& entry, std::span<const uint8_t> bytes) {
  const uint8_t mask = TemplateMask(entry.encodingClass);
  return entry.length < 2 || (bytes[1] & mask) == (entry.secondByteTemplate & mask);
}

// The entries whose first byte is `opcode`, a run of the sorted table.
std::span<const InstructionEntry> EntriesWithOpcode(uint8_t opcode) {
  const auto range = std::equal_range(
      InstructionTable.begin(), InstructionTable.end(), InstructionEntry{.opcode = opcode},
      [](const InstructionEntry& a, const InstructionEntry& b) { return a.opcode < b.opcode; });
  return {range.first, range.second};
}

}  // namespace

DecodeResult DecodeInstruction(std::span<const uint8_t> bytes, const Placement& placement) {
  DecodeResult result;
  bool cutOff = bytes.empty();
  bool formFits = false;
  for (const InstructionEntry& entry : EntriesWithOpcode(bytes.empty() ? 0 : bytes[0])) {
    const uint8_t occupied = placement.Occupied(entry.length);
    if (bytes.empty() || occupied > bytes.size()) {
      cutOff = cutOff || bytes.size() < 2 || SecondByteFits(entry, bytes);
      continue;
    }
    const auto index = static_cast<uint16_t>(&entry - InstructionTable.data());
    result.instruction = DecodeAs(index, bytes, placement);
    if (result.instruction) {
      result.length = occupied;
      return result;
    }
    formFits = formFits || SecondByteFits(entry, bytes);
  }
  result.failure = formFits ? DecodeFailure::NotReproducible
                   : cutOff ? DecodeFailure::CutOff
                            : DecodeFailure::NotInTable;
  return result;
}

std::optional<uint16_t> BranchTarget(const Instruction& instruction) {
  const std::optional<OperandField> branch = BranchFieldOf(instruction.Entry().encodingClass);
  if (!branch || (branch->shape != FieldShape::Word && instruction.jumpSign != JumpSign::None)) {
    return std::nullopt;
  }
  return instruction.values[branch->operand - 1];
}

}  // namespace hd61700
