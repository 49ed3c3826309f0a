#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/error_code.h"
#include "isa/operand_recognition.h"

namespace hd61700 {

constexpr size_t kMaxInstructionLength = 4;

struct EncodeInput {
  uint16_t entryIndex = 0;
  std::array<uint16_t, kMaxOperands> operandValues{};  // index 0 for operand 1
  JumpSign jumpSign = JumpSign::None;
  uint16_t statementAddress = 0;
  uint32_t statementLength = 0;  // already even in word mode
  bool wordMode = false;
};

struct EncodedInstruction {
  // On a range error the bytes written so far are kept, for the listing.
  ErrorCode error = ErrorCode::Ok;
  std::array<uint8_t, kMaxInstructionLength> bytes{};
};

// Builds the bytes of a matched instruction by the entry's encoding class and
// tests the value ranges (17) and jump distances (18).
EncodedInstruction EncodeInstruction(const EncodeInput& input);

// Displacement byte for a relative jump to `target`, or nothing when the
// target is out of reach (JumpAddressOver).
std::optional<uint8_t> RelativeJumpByte(const EncodeInput& input, uint16_t target);

}  // namespace hd61700
