#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/assembler_state.h"
#include "common/error_code.h"

namespace hd61700 {

struct EncodeInput {
  uint16_t entryIndex = 0;
  std::array<uint16_t, 5> operandValues{};  // index 1..4
  uint16_t jumpSign = 0;
  uint16_t statementAddress = 0;
  uint32_t statementLength = 0;  // already even in word mode
  bool wordMode = false;
};

// Builds the bytes of a matched instruction into `emit` by the entry's
// encoding class and tests the value ranges (17) and jump distances (18).
ErrorCode EncodeInstruction(const EncodeInput& input, std::array<uint8_t, kEmitBufferSize>& emit);

// Displacement byte for a relative jump to `target`, or JumpAddressOver.
ErrorCode RelativeJumpByte(const EncodeInput& input, uint16_t target, uint8_t& byte);

}  // namespace hd61700
