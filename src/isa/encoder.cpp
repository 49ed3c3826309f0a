/*
 * Turns a matched table entry and its operand values into at most four machine bytes and an error
 * code. EncodeInstruction starts from a zeroed result and lends its byte array to an
 * InstructionEmitter, which stores the opcode, lets the entry's encoding class choose the other
 * bytes and then rearranges some layouts for word mode. Operand bytes are written from low to high
 * and the first failing test ends the work, so earlier bytes survive an error. RelativeJumpByte
 * needs just the statement's address, length and mode, so it also works without an emitter.
 */
#include "isa/encoder.h"

#include "isa/encoding_class.h"
#include "isa/instruction_table.h"

namespace hd61700 {

namespace {

// The limits are exclusive: 255, 31 and 127 are the largest values that pass.
constexpr uint16_t kByteLimit = 256;
constexpr uint16_t kImm5Limit = 32;
constexpr uint16_t kDisplacementLimit = 128;
constexpr uint8_t kBackward = 0x80;
constexpr uint16_t kMinCount = 2;
constexpr uint16_t kMaxCount = 8;
// Bit 7 is left out of the mask so that template 0x60 and its jump form 0xE0 both count as the
// general form.
constexpr uint8_t kSelectorMask = 0x60;
constexpr uint8_t kGeneralSelector = 0x60;

uint8_t Low(uint16_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}
uint8_t High(uint16_t value) {
  return static_cast<uint8_t>(value >> 8);
}

// Writes the bytes of one entry; each Put* that tests a range returns its
// error and leaves the bytes written so far.
class InstructionEmitter {
 public:
  InstructionEmitter(const EncodeInput& input, std::array<uint8_t, kMaxInstructionLength>& emit)
      : input_(input), entry_(InstructionTable[input.entryIndex]), emit_(emit) {}

  ErrorCode Emit() {
    emit_[0] = entry_.opcode;
    const ErrorCode result = EmitOperands();
    // After an error the bytes stay unshifted. Otherwise byte 2 must be copied before it is
    // cleared: opcode, 0x05, 0x92 becomes opcode, 0x05, 0x00, 0x92.
    if (result == ErrorCode::Ok && input_.wordMode &&
        MovesLastByteInWordMode(entry_.encodingClass)) {
      emit_[3] = emit_[2];
      emit_[2] = 0;
    }
    return result;
  }

 private:
  // Positions count from 1, as in the class names; 0 would index outside the array.
  uint16_t V(int position) const { return input_.operandValues[position - 1]; }
  uint8_t Template() const { return entry_.secondByteTemplate; }
  // There is no range test here: where the template uses bits 7..5, the value must be below 32 or
  // the OR would change them.
  uint8_t Select(uint16_t value) const { return static_cast<uint8_t>(Template() | Low(value)); }

  // Register field of byte 2 in the multi-byte forms: the SX, SY and SZ forms
  // imply their register, the general form names it in operand 2.
  uint8_t MultiByteRegister() const {
    return (Template() & kSelectorMask) == kGeneralSelector ? Low(V(2)) : 0;
  }

  // The tested value and the stored bits are separate so that the range is judged before the
  // template is merged in; a failed test leaves the byte untouched.
  ErrorCode PutBelow(int byte, uint16_t value, uint16_t limit, uint8_t bits) {
    if (value >= limit) {
      return ErrorCode::OperandRangeOver;
    }
    emit_[byte] = bits;
    return ErrorCode::Ok;
  }

  ErrorCode PutByte(int byte, uint16_t value) {
    return PutBelow(byte, value, kByteLimit, Low(value));
  }

  // A count of 2 to 8 in bits 7..5 as 1 to 7, ORed with `low`.
  ErrorCode PutCount(int byte, uint16_t count, uint8_t low) {
    if (count < kMinCount || count > kMaxCount) {
      return ErrorCode::OperandRangeOver;
    }
    // Count 4 with `low` 0x03 gives (3 << 5) | 0x03 = 0x63, so `low` must stay within bits 4..0.
    emit_[byte] = static_cast<uint8_t>(((count - 1) << 5) | low);
    return ErrorCode::Ok;
  }

  ErrorCode PutJump(int byte, uint16_t target) {
    const std::optional<uint8_t> displacement = RelativeJumpByte(input_, target);
    if (!displacement) {
      return ErrorCode::JumpAddressOver;
    }
    emit_[byte] = *displacement;
    return ErrorCode::Ok;
  }

  // A JR operand written +n or -n is the displacement itself.
  ErrorCode PutDisplacement(int byte, uint16_t value) {
    if (input_.jumpSign == JumpSign::None) {
      return PutJump(byte, value);
    }
    // The magnitude is taken as written, without the statement's address: +5 gives 0x05 and -5
    // gives 0x85.
    if (value >= kDisplacementLimit) {
      return ErrorCode::JumpAddressOver;
    }
    const uint8_t direction = input_.jumpSign == JumpSign::Backward ? kBackward : 0;
    emit_[byte] = static_cast<uint8_t>(direction | value);
    return ErrorCode::Ok;
  }

  ErrorCode PutImm5Count(uint16_t imm5, uint16_t count) {
    if (imm5 >= kImm5Limit) {
      return ErrorCode::OperandRangeOver;
    }
    return PutCount(2, count, Low(imm5));
  }

  void PutWord(int byte, uint16_t value) {
    emit_[byte] = Low(value);
    emit_[byte + 1] = High(value);
  }

  ErrorCode EmitOperands() {
    ErrorCode result = ErrorCode::Ok;
    switch (entry_.encodingClass) {
      case ClassOpcodeOnly:
        return ErrorCode::Ok;
      case ClassSelectV1:
        emit_[1] = Select(V(1));
        return ErrorCode::Ok;
      case ClassSelectV1JumpV2:
        emit_[1] = Select(V(1));
        return PutJump(2, V(2));
      case ClassSelectV2:
        emit_[1] = Select(V(2));
        return ErrorCode::Ok;
      case ClassSelectV2JumpV3:
        emit_[1] = Select(V(2));
        return PutJump(2, V(3));
      case ClassSelectImm5V2:
        // Template 0x20 with value 5 gives 0x25; the limit keeps the value out of the selector
        // bits.
        return PutBelow(1, V(2), kImm5Limit, Select(V(2)));
      case ClassTemplateByteV2:
        emit_[1] = Template();
        return PutByte(2, V(2));
      case ClassSelectV1ByteV2:
      case ClassSelectV1Imm8V2:
        emit_[1] = Select(V(1));
        return PutByte(2, V(2));
      case ClassSelectV2ByteV1:
      case ClassSelectV2Imm8V1:
        emit_[1] = Select(V(2));
        return PutByte(2, V(1));
      case ClassSelectV1CountV2:
        emit_[1] = Select(V(1));
        return PutCount(2, V(2), 0);
      case ClassSelectV1CountV3:
        emit_[1] = Select(V(1));
        return PutCount(2, V(3), MultiByteRegister());
      case ClassSelectV1CountV3JumpV4:
        emit_[1] = Select(V(1));
        result = PutCount(2, V(3), MultiByteRegister());
        // A bad count takes precedence over a jump out of reach, and byte 3 then stays 0.
        return result == ErrorCode::Ok ? PutJump(3, V(4)) : result;
      case ClassSelectV1JumpV3:
        emit_[1] = Select(V(1));
        return PutJump(2, V(3));
      case ClassSelectV1Imm8V2JumpV3:
        emit_[1] = Select(V(1));
        result = PutByte(2, V(2));
        return result == ErrorCode::Ok ? PutJump(3, V(3)) : result;
      case ClassSelectV2CountV3:
        emit_[1] = Select(V(2));
        return PutCount(2, V(3), 0);
      case ClassTemplateWordV2:
        emit_[1] = Template();
        PutWord(2, V(2));
        return ErrorCode::Ok;
      case ClassDisplacementV1:
        return PutDisplacement(1, V(1));
      case ClassDisplacementV2:
        return PutDisplacement(1, V(2));
      case ClassWordV2:
        PutWord(1, V(2));
        return ErrorCode::Ok;
      case ClassSelectImm8V1:
        return PutBelow(1, V(1), kByteLimit, Select(V(1)));
      case ClassSelectWordV1:
        // The table rows of this class have template 0, so the OR passes the address low byte
        // through unchanged.
        emit_[1] = Select(V(1));
        emit_[2] = High(V(1));
        return ErrorCode::Ok;
      case ClassTemplateWordV1:
        emit_[1] = Template();
        PutWord(2, V(1));
        return ErrorCode::Ok;
      case ClassSelectV1WordV2:
        emit_[1] = Select(V(1));
        PutWord(2, V(2));
        return ErrorCode::Ok;
      case ClassTemplateByteV1:
        emit_[1] = Template();
        return PutByte(2, V(1));
      case ClassSelectV1CountV3Imm5V2:
        emit_[1] = Select(V(1));
        return PutImm5Count(V(2), V(3));
      case ClassSelectV1CountV3Imm5V2JumpV4:
        emit_[1] = Select(V(1));
        result = PutImm5Count(V(2), V(3));
        return result == ErrorCode::Ok ? PutJump(3, V(4)) : result;
    }
    return ErrorCode::Ok;
  }

  const EncodeInput& input_;
  const InstructionEntry& entry_;
  std::array<uint8_t, kMaxInstructionLength>& emit_;
};

}  // namespace

// Measures from the statement's last address, not its first. Address 0x1000 and length 3 give
// 0x1002: target 0x1010 yields 0x0E, and 0x0FF0 yields 0x12 with the backward bit, 0x92. In word
// mode addresses count words, so the length is halved.
std::optional<uint8_t> RelativeJumpByte(const EncodeInput& input, uint16_t target) {
  const uint16_t length =
      static_cast<uint16_t>(input.wordMode ? input.statementLength / 2 : input.statementLength);
  const uint16_t address = input.statementAddress;
  const uint16_t last = static_cast<uint16_t>(address + length - 1);
  const bool forward = target > address;
  // A target past the first address but before the last one wraps to a huge distance, such as
  // 0x1001 - 0x1002 = 0xFFFF, and is refused below.
  const uint16_t distance = static_cast<uint16_t>(forward ? target - last : last - target);
  if (distance >= kDisplacementLimit) {
    return std::nullopt;
  }
  return static_cast<uint8_t>((forward ? 0 : kBackward) | distance);
}

EncodedInstruction EncodeInstruction(const EncodeInput& input) {
  EncodedInstruction encoded;
  encoded.error = InstructionEmitter(input, encoded.bytes).Emit();
  return encoded;
}

}  // namespace hd61700
