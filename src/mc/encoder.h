#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/error_code.h"
#include "common/fault.h"
#include "mc/instruction.h"

namespace hd61700 {

constexpr size_t kMaxInstructionLength = 4;

// The counts an M form takes: its byte holds 1 as well, but the assembler
// writes none.
constexpr uint16_t kMinCount = 2;
constexpr uint16_t kMaxCount = 8;

struct EncodedInstruction {
  // On a range error the bytes before the failing one are kept, for the
  // listing; the fault names the value and what the field takes.
  Fault error;
  uint8_t failedOperand = 0;  // 1-based; 0 when nothing failed
  std::array<uint8_t, kMaxInstructionLength> bytes{};
};

// Builds the bytes of `instruction` at `placement` from its entry's class
// layout and tests the value ranges (OperandRangeOver) and jump distances
// (JumpAddressOver). In word mode the instruction fills whole words.
EncodedInstruction EncodeInstruction(const Instruction& instruction, const Placement& placement);

}  // namespace hd61700
