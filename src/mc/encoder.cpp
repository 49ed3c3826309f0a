/*
 * Turns one instruction into its bytes. EncodeInstruction starts from the entry's opcode and
 * second-byte template, then has a FieldWriter fill in the operand fields in the order of the
 * class layout. The first value that is out of range or out of reach ends the loop, and the bytes
 * ahead of it are returned with the error. Word mode is handled last, by moving the third byte of
 * certain classes into the second word.
 */
#include "mc/encoder.h"

#include <algorithm>

#include "common/text_util.h"
#include "mc/encoding_class.h"
#include "mc/operand_kind.h"

namespace hd61700 {

namespace {

constexpr uint16_t kByteLimit = 256;
constexpr uint16_t kImm5Limit = 32;

uint8_t Low(uint16_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}
uint8_t High(uint16_t value) {
  return static_cast<uint8_t>(value >> 8);
}

// Writes one operand's field into `bytes`; an error leaves them as they are.
class FieldWriter {
 public:
  FieldWriter(const Instruction& instruction, const Placement& placement,
              std::array<uint8_t, kMaxInstructionLength>& bytes)
      : instruction_(instruction), placement_(placement), bytes_(bytes) {}

  Fault Write(const OperandField& field) {
    const uint16_t value = instruction_.values[field.operand - 1];
    uint8_t& byte = bytes_[field.byte];
    switch (field.shape) {
      case FieldShape::Register:
        // The register number is ORed in without a range test, so it must already be below 32; a
        // larger one would change the template or count bits above it.
        byte |= Low(value);
        return ErrorCode::Ok;
      case FieldShape::Imm5:
        return Or(byte, "operand value", value, 0, kImm5Limit - 1, Low(value));
      case FieldShape::Byte:
        return Or(byte, "operand value", value, 0, kByteLimit - 1, Low(value));
      case FieldShape::Word:
        byte |= Low(value);
        bytes_[field.byte + 1] = High(value);
        return ErrorCode::Ok;
      case FieldShape::Count:
        // Counts 2 to 8 are stored as 1 to 7: a count of 8 gives 7 << 5 = 0xE0, which leaves bits
        // 4..0 to the register or 5-bit value that shares the byte.
        return Or(byte, "count", value, kMinCount, kMaxCount,
                  static_cast<uint8_t>((value - 1) << 5));
      case FieldShape::Jump:
        return Jump(byte, value);
      case FieldShape::Displacement:
        return instruction_.jumpSign == JumpSign::None ? Jump(byte, value)
                                                       : WrittenJump(byte, value);
    }
    return ErrorCode::Ok;
  }

 private:
  static Fault Or(uint8_t& byte, const char* what, uint16_t value, uint16_t low, uint16_t high,
                  uint8_t bits) {
    if (value < low || value > high) {
      return {ErrorCode::OperandRangeOver,
              Format("%s %u is outside %u to %u", what, value, low, high)};
    }
    byte |= bits;
    return ErrorCode::Ok;
  }

  // The distance is counted from the instruction's last address.
  Fault Jump(uint8_t& byte, uint16_t target) const {
    const uint16_t last = placement_.Last(instruction_.Entry().length);
    const std::optional<uint8_t> displacement = DisplacementTo(placement_.address, last, target);
    if (!displacement) {
      const bool forward = target > placement_.address;
      const auto distance = static_cast<uint16_t>(forward ? target - last : last - target);
      return {ErrorCode::JumpAddressOver,
              Format("relative jump to &H%04X: distance %u %s is out of reach (at most %u)", target,
                     distance, forward ? "forward" : "back", kDisplacementLimit - 1)};
    }
    byte = *displacement;
    return ErrorCode::Ok;
  }

  Fault WrittenJump(uint8_t& byte, uint16_t distance) const {
    const std::optional<uint8_t> displacement =
        WrittenDisplacement(instruction_.jumpSign, distance);
    if (!displacement) {
      return {ErrorCode::JumpAddressOver,
              Format("relative jump of %c%u is out of reach (at most %u)",
                     instruction_.jumpSign == JumpSign::Backward ? '-' : '+', distance,
                     kDisplacementLimit - 1)};
    }
    byte = *displacement;
    return ErrorCode::Ok;
  }

  const Instruction& instruction_;
  const Placement& placement_;
  std::array<uint8_t, kMaxInstructionLength>& bytes_;
};

}  // namespace

EncodedInstruction EncodeInstruction(const Instruction& instruction, const Placement& placement) {
  const InstructionEntry& entry = instruction.Entry();
  // The bytes not named here start as 0; the ORed fields depend on that, and so does the unused
  // tail of a short instruction.
  std::array<uint8_t, kMaxInstructionLength> bytes{entry.opcode};
  if (entry.length >= 2) {
    bytes[1] = entry.secondByteTemplate;
  }
  FieldWriter writer(instruction, placement, bytes);
  const ClassLayout& layout = LayoutOf(entry.encodingClass);
  EncodedInstruction encoded;
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    // The template already says which of SX, SY and SZ is meant, so the field is passed over. The
    // loop goes on, because a later field may still need the same byte: ADBM with SX skips its
    // second register but writes its count there.
    if (IsImpliedRegister(entry.operandKinds[field.operand - 1])) {
      continue;
    }
    encoded.error = writer.Write(field);
    if (encoded.error.Failed()) {
      encoded.failedOperand = field.operand;
      // The bytes before the failing field's byte stay, for the listing.
      std::copy_n(bytes.begin(), field.byte, encoded.bytes.begin());
      return encoded;
    }
  }
  encoded.bytes = bytes;
  // The last byte is copied before its old place is cleared; the other order would lose it. An
  // unconditional JP to &H1234 is built as 37 34 12 and becomes 37 34 00 12.
  if (placement.addressing.Words() && MovesLastByteInWordMode(entry.encodingClass)) {
    encoded.bytes[3] = encoded.bytes[2];
    encoded.bytes[2] = 0;
  }
  return encoded;
}

}  // namespace hd61700
