#include "mc/decoder.h"

#include <algorithm>

#include "mc/encoder.h"
#include "mc/encoding_class.h"
#include "mc/operand_kind.h"

namespace hd61700 {

namespace {

// The entries whose first byte is `opcode`, a run of the sorted table.
std::span<const InstructionEntry> EntriesWithOpcode(uint8_t opcode) {
  const auto range = std::equal_range(
      InstructionTable.begin(), InstructionTable.end(), InstructionEntry{.opcode = opcode},
      [](const InstructionEntry& a, const InstructionEntry& b) { return a.opcode < b.opcode; });
  return {range.first, range.second};
}

// The bits of the second byte in which entries of the opcode differ: those
// both templates fix (`TemplateMask`) and hold differently; the bits a field
// fills are operands.
uint8_t DistinguishingBits(std::span<const InstructionEntry> entries) {
  uint8_t bits = 0;
  for (const InstructionEntry& entry : entries) {
    const InstructionEntry& head = entries.front();
    bits |=
        static_cast<uint8_t>((entry.secondByteTemplate ^ head.secondByteTemplate) &
                             TemplateMask(entry.encodingClass) & TemplateMask(head.encodingClass));
  }
  return bits;
}

// The operations whose slot the processor reads as a register index from the
// bytes, so a slot without an entry still runs.
bool ReadsRegisterSlotFromBytes(Operation operation) {
  return operation == Operation::PutByteRegister || operation == Operation::GetByteRegister ||
         operation == Operation::PutWordRegister || operation == Operation::GetWordRegister;
}

constexpr uint8_t kJumpBit = 0x80;

// The processor takes a register number modulo 32, also from a field that
// spans the whole byte (the second register of the three-byte forms).
constexpr uint16_t kRegisterNumberMask = 0x1F;

// The entry that the processor runs for `second` among the opcode's
// entries: the first whose template agrees in the distinguishing bits, else
// a register-slot neighbour with the same optional-jump bit.
uint16_t ChosenEntry(std::span<const InstructionEntry> entries, uint8_t distinguishing,
                     uint8_t second) {
  const auto indexOf = [](const InstructionEntry& entry) {
    return static_cast<uint16_t>(&entry - InstructionTable.data());
  };
  for (const InstructionEntry& entry : entries) {
    if (((entry.secondByteTemplate ^ second) & distinguishing) == 0) {
      return indexOf(entry);
    }
  }
  for (const InstructionEntry& entry : entries) {
    if (ReadsRegisterSlotFromBytes(entry.operation) &&
        ((entry.secondByteTemplate ^ second) & distinguishing & kJumpBit) == 0) {
      return indexOf(entry);
    }
  }
  return kUndefined;
}

// The value a field holds in the operand bytes; relative jumps count from
// `last`.
uint16_t ReadField(const OperandField& field, uint32_t operands, uint16_t last) {
  const uint16_t value = ReaderOf(field).Read(operands);
  if (field.shape == FieldShape::Jump || field.shape == FieldShape::Displacement) {
    return TargetOf(last, static_cast<uint8_t>(value));
  }
  return value;
}

// The operand bytes of the entry in the byte-addressed layout, where the
// operands are read from: word mode moves the last byte of some three-byte
// forms behind a filler.
uint32_t OperandBytes(const InstructionEntry& entry, std::span<const uint8_t> bytes,
                      Addressing addressing) {
  uint32_t operands = 0;
  for (size_t i = 1; i < entry.length; ++i) {
    operands |= static_cast<uint32_t>(bytes[i]) << (8 * (i - 1));
  }
  if (addressing.Words() && MovesLastByteInWordMode(entry.encodingClass)) {
    operands = bytes[1] | static_cast<uint32_t>(bytes[3]) << 8;
  }
  return operands;
}

bool EncodesTo(const Instruction& instruction, std::span<const uint8_t> bytes, uint8_t length,
               const Placement& placement) {
  const EncodedInstruction encoded = EncodeInstruction(instruction, placement);
  return encoded.error == ErrorCode::Ok &&
         std::equal(bytes.begin(), bytes.begin() + length, encoded.bytes.begin());
}

bool SecondByteFits(const InstructionEntry& entry, uint8_t second) {
  const uint8_t mask = TemplateMask(entry.encodingClass);
  return entry.length < 2 || (second & mask) == (entry.secondByteTemplate & mask);
}

// Why the assembler has no instruction for the bytes, in the terms of its
// table: a form takes the second byte but builds other bytes from any
// operands, or one runs past the end of the image, or none takes it.
DecodeFailure RefusalOf(std::span<const uint8_t> bytes, const Placement& placement) {
  if (bytes.empty()) {
    return DecodeFailure::CutOff;
  }
  bool cutOff = false;
  bool fits = false;
  for (const InstructionEntry& entry : EntriesWithOpcode(bytes[0])) {
    const bool takes = bytes.size() < 2 || SecondByteFits(entry, bytes[1]);
    if (placement.Occupied(entry.length) > bytes.size()) {
      cutOff = cutOff || takes;
    } else {
      fits = fits || takes;
    }
  }
  return fits     ? DecodeFailure::NotReproducible
         : cutOff ? DecodeFailure::CutOff
                  : DecodeFailure::NotInTable;
}

}  // namespace

DecodeTable::DecodeTable() {
  index_.fill(kUndefined);
  for (unsigned opcode = 0; opcode < 0x100; ++opcode) {
    const std::span<const InstructionEntry> entries =
        EntriesWithOpcode(static_cast<uint8_t>(opcode));
    if (entries.empty()) {
      continue;
    }
    const uint8_t distinguishing = DistinguishingBits(entries);
    for (unsigned second = 0; second < 0x100; ++second) {
      const uint16_t chosen = ChosenEntry(entries, distinguishing, static_cast<uint8_t>(second));
      index_[second << 8 | opcode] = chosen;
      lengths_[second << 8 | opcode] = chosen == kUndefined ? 0 : InstructionTable[chosen].length;
    }
  }
}

const DecodeTable& Decoding() {
  static const DecodeTable table;
  return table;
}

std::array<uint16_t, kMaxOperands> OperandValues(const InstructionEntry& entry, uint32_t operands,
                                                 uint16_t last) {
  std::array<uint16_t, kMaxOperands> values{};
  for (size_t i = 0; i < kMaxOperands; ++i) {
    if (IsImpliedRegister(entry.operandKinds[i])) {
      values[i] = ImpliedRegisterOf(entry.operandKinds[i]);
    }
  }
  const ClassLayout& layout = LayoutOf(entry.encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    const uint16_t kind = entry.operandKinds[field.operand - 1];
    if (!IsImpliedRegister(kind)) {
      const uint16_t value = ReadField(field, operands, last);
      values[field.operand - 1] = IsRegisterKind(kind) ? value & kRegisterNumberMask : value;
    }
  }
  return values;
}

DecodeResult DecodeInstruction(std::span<const uint8_t> bytes, const Placement& placement) {
  DecodeResult result;
  if (bytes.empty()) {
    result.failure = DecodeFailure::CutOff;
    return result;
  }
  const std::span<const InstructionEntry> entries = EntriesWithOpcode(bytes[0]);
  // A lone byte decodes only as a one-byte instruction, whatever would follow.
  const uint16_t index = Decoding().EntryOf(bytes[0], bytes.size() > 1 ? bytes[1] : 0);
  if (index == kUndefined) {
    result.failure =
        !entries.empty() && bytes.size() < 2 ? DecodeFailure::CutOff : DecodeFailure::NotInTable;
    return result;
  }
  const InstructionEntry& entry = InstructionTable[index];
  const uint8_t occupied = placement.Occupied(entry.length);
  if (occupied > bytes.size()) {
    result.failure = DecodeFailure::CutOff;
    return result;
  }
  const uint32_t operands = OperandBytes(entry, bytes, placement.addressing);
  result.instruction =
      Instruction{index, OperandValues(entry, operands, placement.Last(entry.length))};
  result.length = occupied;
  return result;
}

DecodeResult DecodeReproducible(std::span<const uint8_t> bytes, const Placement& placement) {
  DecodeResult result = DecodeInstruction(bytes, placement);
  if (!result.instruction) {
    return {std::nullopt, 0, RefusalOf(bytes, placement)};
  }
  Instruction& instruction = *result.instruction;
  if (EncodesTo(instruction, bytes, result.length, placement)) {
    return result;
  }
  // A JR whose target the assembler would reach the other way round (a
  // backward displacement of 0, or a target past the end of the address
  // space) is written with its displacement itself.
  const InstructionEntry& entry = instruction.Entry();
  const std::optional<OperandField> branch = BranchFieldOf(entry.encodingClass);
  if (branch && branch->shape == FieldShape::Displacement) {
    const auto displacement = static_cast<uint8_t>(
        ReaderOf(*branch).Read(OperandBytes(entry, bytes, placement.addressing)));
    instruction.values[branch->operand - 1] = displacement & kDistanceMask;
    instruction.jumpSign = SignOf(displacement);
    if (EncodesTo(instruction, bytes, result.length, placement)) {
      return result;
    }
  }
  return {std::nullopt, 0, RefusalOf(bytes, placement)};
}

std::optional<uint16_t> BranchTarget(const Instruction& instruction) {
  const std::optional<OperandField> branch = BranchFieldOf(instruction.Entry().encodingClass);
  if (!branch || (branch->shape != FieldShape::Word && instruction.jumpSign != JumpSign::None)) {
    return std::nullopt;
  }
  return instruction.values[branch->operand - 1];
}

}  // namespace hd61700
