#include "isa/decoder.h"

#include <algorithm>

#include "isa/encoder.h"
#include "isa/encoding_class.h"
#include "isa/instruction_table.h"
#include "isa/operand_kind.h"

namespace hd61700 {

namespace {

constexpr uint8_t kRegisterField = 0x1F;
constexpr uint8_t kBackward = 0x80;
constexpr uint8_t kDistance = 0x7F;
constexpr uint16_t kMaxRegister = 31;
constexpr uint16_t kFormMask = 0xFF00;

uint16_t Word(uint8_t low, uint8_t high) {
  return static_cast<uint16_t>(low | (high << 8));
}

// The count of 2 to 8 that bits 7..5 hold as 1 to 7; a field of 0 reads as 1,
// which no encoding accepts, so the re-encoding rejects it.
uint16_t CountOf(uint8_t byte) {
  return static_cast<uint16_t>((byte >> 5) + 1);
}

// A main register, also inside parentheses: ($n) has no register bit.
bool IsRegisterKind(uint16_t kind) {
  return (kind & OperandReg) != 0 || (kind & kFormMask) == OperandInd;
}

// The register that SX, SY or SZ stands for in a short form.
uint16_t ImpliedRegister(uint16_t kind) {
  switch (kind & SubKindMask) {
    case SubKindSx:
      return 31;
    case SubKindSy:
      return 30;
    default:
      return 0;
  }
}

// Reads the operand values of `entry` from the bytes by its encoding class:
// the inverse of the encoder's emitter.
class OperandReader {
 public:
  // `bytes` in the byte-addressed layout; `last` is the address of the
  // instruction's last byte (its last word in word mode), where relative
  // jumps count from.
  OperandReader(const InstructionEntry& entry, std::span<const uint8_t> bytes, uint16_t last)
      : entry_(entry), bytes_(bytes), last_(last) {}

  std::array<uint16_t, kMaxOperands> Read() {
    for (size_t i = 0; i < kMaxOperands; ++i) {
      if (IsRegisterKind(entry_.operandKinds[i]) &&
          (entry_.operandKinds[i] & SubKindMask) != SubKindGeneral) {
        values_[i] = ImpliedRegister(entry_.operandKinds[i]);
      }
    }
    ReadByClass();
    return values_;
  }

 private:
  uint8_t B(int index) const { return bytes_[static_cast<size_t>(index)]; }
  uint16_t Field(int index) const { return B(index) & kRegisterField; }
  void Set(int position, uint16_t value) { values_[static_cast<size_t>(position - 1)] = value; }

  // The target that displacement byte `index` reaches from this instruction.
  uint16_t Target(int index) const {
    const uint8_t displacement = B(index);
    return static_cast<uint16_t>((displacement & kBackward) != 0
                                     ? last_ - (displacement & kDistance)
                                     : last_ + displacement);
  }

  // The register field of byte 2 in the multi-byte forms names operand 2
  // only in the general forms; the short forms leave it 0.
  void ReadMultiByteRegister() {
    if (!IsRegisterKind(entry_.operandKinds[1]) ||
        (entry_.operandKinds[1] & SubKindMask) == SubKindGeneral) {
      Set(2, Field(2));
    }
  }

  void ReadByClass() {
    switch (entry_.encodingClass) {
      case ClassOpcodeOnly:
        return;
      case ClassSelectV1:
        Set(1, Field(1));
        return;
      case ClassSelectV1JumpV2:
        Set(1, Field(1));
        Set(2, Target(2));
        return;
      case ClassSelectV2:
        Set(2, Field(1));
        return;
      case ClassSelectV2JumpV3:
        Set(2, Field(1));
        Set(3, Target(2));
        return;
      case ClassSelectImm5V2:
        Set(2, Field(1));
        return;
      case ClassTemplateByteV2:
        Set(2, B(2));
        return;
      case ClassSelectV1ByteV2:
      case ClassSelectV1Imm8V2:
        Set(1, Field(1));
        Set(2, B(2));
        return;
      case ClassSelectV2ByteV1:
      case ClassSelectV2Imm8V1:
        Set(2, Field(1));
        Set(1, B(2));
        return;
      case ClassSelectV1CountV2:
        Set(1, Field(1));
        Set(2, CountOf(B(2)));
        return;
      case ClassSelectV1CountV3:
        Set(1, Field(1));
        ReadMultiByteRegister();
        Set(3, CountOf(B(2)));
        return;
      case ClassSelectV1CountV3JumpV4:
        Set(1, Field(1));
        ReadMultiByteRegister();
        Set(3, CountOf(B(2)));
        Set(4, Target(3));
        return;
      case ClassSelectV1JumpV3:
        Set(1, Field(1));
        Set(3, Target(2));
        return;
      case ClassSelectV1Imm8V2JumpV3:
        Set(1, Field(1));
        Set(2, B(2));
        Set(3, Target(3));
        return;
      case ClassSelectV2CountV3:
        Set(2, Field(1));
        Set(3, CountOf(B(2)));
        return;
      case ClassTemplateWordV2:
        Set(2, Word(B(2), B(3)));
        return;
      case ClassDisplacementV1:
        Set(1, Target(1));
        return;
      case ClassDisplacementV2:
        Set(2, Target(1));
        return;
      case ClassWordV2:
        Set(2, Word(B(1), B(2)));
        return;
      case ClassSelectImm8V1:
        Set(1, B(1));
        return;
      case ClassSelectWordV1:
        Set(1, Word(B(1), B(2)));
        return;
      case ClassTemplateWordV1:
        Set(1, Word(B(2), B(3)));
        return;
      case ClassSelectV1WordV2:
        Set(1, Field(1));
        Set(2, Word(B(2), B(3)));
        return;
      case ClassTemplateByteV1:
        Set(1, B(2));
        return;
      case ClassSelectV1CountV3Imm5V2:
        Set(1, Field(1));
        Set(2, Field(2));
        Set(3, CountOf(B(2)));
        return;
      case ClassSelectV1CountV3Imm5V2JumpV4:
        Set(1, Field(1));
        Set(2, Field(2));
        Set(3, CountOf(B(2)));
        Set(4, Target(3));
        return;
    }
  }

  const InstructionEntry& entry_;
  std::span<const uint8_t> bytes_;
  uint16_t last_;
  std::array<uint16_t, kMaxOperands> values_{};
};

bool RegistersInRange(const InstructionEntry& entry,
                      const std::array<uint16_t, kMaxOperands>& values) {
  for (size_t i = 0; i < kMaxOperands; ++i) {
    if (IsRegisterKind(entry.operandKinds[i]) && values[i] > kMaxRegister) {
      return false;
    }
  }
  return true;
}

// Where an instruction is read: its address and how addresses count.
struct Site {
  uint16_t address = 0;
  bool wordMode = false;
};

bool EncodesTo(const DecodedInstruction& instruction, std::span<const uint8_t> bytes,
               const Site& site) {
  const EncodeInput input{instruction.entryIndex, instruction.values, instruction.jumpSign,
                          site.address,           instruction.length, site.wordMode};
  const EncodedInstruction encoded = EncodeInstruction(input);
  return encoded.error == ErrorCode::Ok &&
         std::equal(bytes.begin(), bytes.begin() + instruction.length, encoded.bytes.begin());
}

bool WritesExplicitDisplacement(const InstructionEntry& entry) {
  return entry.encodingClass == ClassDisplacementV1 || entry.encodingClass == ClassDisplacementV2;
}

// A JR whose target the assembler would reach the other way round (a
// backward displacement of 0, or a target past the end of the address space)
// is written with its displacement itself.
DecodedInstruction AsExplicitDisplacement(DecodedInstruction instruction, uint8_t displacement) {
  const size_t position =
      InstructionTable[instruction.entryIndex].encodingClass == ClassDisplacementV1 ? 0 : 1;
  instruction.values[position] = displacement & kDistance;
  instruction.jumpSign = (displacement & kBackward) != 0 ? JumpSign::Backward : JumpSign::Forward;
  return instruction;
}

// The entry's bytes in the byte-addressed layout, where the operands are
// read from: word mode moves the last byte of some three-byte forms behind a
// 0 (the encoding then checks that 0 and every padding byte).
std::array<uint8_t, kMaxInstructionLength> ByteLayout(const InstructionEntry& entry,
                                                      std::span<const uint8_t> bytes,
                                                      bool wordMode) {
  std::array<uint8_t, kMaxInstructionLength> layout{};
  std::copy_n(bytes.begin(), entry.length, layout.begin());
  if (wordMode && entry.length == 3 && MovesLastByteInWordMode(entry.encodingClass)) {
    layout[2] = bytes[3];
  }
  return layout;
}

// The address of the instruction's last byte, or its last word in word
// mode: relative jumps count from there.
uint16_t LastAddress(uint8_t occupied, const Site& site) {
  return static_cast<uint16_t>(site.address + (site.wordMode ? occupied / 2 : occupied) - 1);
}

// The instruction that `entry` makes of the bytes, when it makes exactly them.
std::optional<DecodedInstruction> DecodeAs(uint16_t index, std::span<const uint8_t> bytes,
                                           const Site& site) {
  const InstructionEntry& entry = InstructionTable[index];
  const uint8_t occupied = OccupiedLength(entry.length, site.wordMode);
  const std::array<uint8_t, kMaxInstructionLength> layout = ByteLayout(entry, bytes, site.wordMode);
  DecodedInstruction instruction{index, occupied,
                                 OperandReader(entry, layout, LastAddress(occupied, site)).Read(),
                                 JumpSign::None};
  if (!RegistersInRange(entry, instruction.values)) {
    return std::nullopt;
  }
  if (EncodesTo(instruction, bytes, site)) {
    return instruction;
  }
  if (WritesExplicitDisplacement(entry)) {
    instruction = AsExplicitDisplacement(instruction, bytes[1]);
    if (EncodesTo(instruction, bytes, site)) {
      return instruction;
    }
  }
  return std::nullopt;
}

// The bits of byte 1 that the entry's template fixes: all of them where the
// byte is the template alone, bits 7..5 where a register or a value of five
// bits is ORed in, none where the byte is a value or a displacement.
uint8_t TemplateMask(uint8_t encodingClass) {
  switch (encodingClass) {
    case ClassTemplateByteV2:
    case ClassTemplateWordV2:
    case ClassTemplateWordV1:
    case ClassTemplateByteV1:
      return 0xFF;
    case ClassDisplacementV1:
    case ClassDisplacementV2:
    case ClassWordV2:
    case ClassSelectImm8V1:
    case ClassSelectWordV1:
    case ClassOpcodeOnly:
      return 0x00;
    default:
      return 0xE0;
  }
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

DecodeResult DecodeInstruction(std::span<const uint8_t> bytes, uint16_t address, bool wordMode) {
  DecodeResult result;
  bool cutOff = bytes.empty();
  bool formFits = false;
  for (const InstructionEntry& entry : EntriesWithOpcode(bytes.empty() ? 0 : bytes[0])) {
    if (bytes.empty() || OccupiedLength(entry.length, wordMode) > bytes.size()) {
      cutOff = cutOff || bytes.size() < 2 || SecondByteFits(entry, bytes);
      continue;
    }
    const auto index = static_cast<uint16_t>(&entry - InstructionTable.data());
    result.instruction = DecodeAs(index, bytes, {address, wordMode});
    if (result.instruction) {
      return result;
    }
    formFits = formFits || SecondByteFits(entry, bytes);
  }
  result.failure = formFits ? DecodeFailure::NotReproducible
                   : cutOff ? DecodeFailure::CutOff
                            : DecodeFailure::NotInTable;
  return result;
}

std::optional<uint16_t> BranchTarget(const DecodedInstruction& instruction) {
  const InstructionEntry& entry = InstructionTable[instruction.entryIndex];
  if (entry.encodingClass == ClassWordV2) {
    return instruction.values[1];
  }
  if (entry.encodingClass == ClassSelectWordV1) {
    return instruction.values[0];
  }
  if (instruction.jumpSign != JumpSign::None) {
    return std::nullopt;
  }
  for (size_t i = 0; i < kMaxOperands; ++i) {
    if (entry.operandKinds[i] == OperandRel) {
      return instruction.values[i];
    }
  }
  return std::nullopt;
}

}  // namespace hd61700
