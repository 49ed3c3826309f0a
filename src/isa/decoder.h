#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "isa/instruction.h"

namespace hd61700 {

// Why the bytes at an address are no instruction.
enum class DecodeFailure : uint8_t {
  // No entry has this first byte, or no form of it this second byte.
  NotInTable,
  // The form needs more bytes than the image still holds.
  CutOff,
  // A form fits, but the assembler would build other bytes for any operands
  // it can be given (a register field above 31, a count of 1, a jump that no
  // target reaches, bits the encoding leaves clear).
  NotReproducible,
};

struct DecodeResult {
  std::optional<Instruction> instruction;
  uint8_t length = 0;  // the bytes it fills: whole words in word mode
  DecodeFailure failure = DecodeFailure::NotInTable;  // when there is none
};

// Reads the instruction that starts at `bytes[0]`, placed at `placement`; the
// span runs to the end of the image. The result encodes back to exactly the
// bytes it was read from. In word mode an instruction fills whole words, a
// three-byte one laid out as the assembler's word mode lays it.
DecodeResult DecodeInstruction(std::span<const uint8_t> bytes, const Placement& placement);

// The address an instruction branches to: the address of JP and CAL, or the
// target of a relative jump written as a target.
std::optional<uint16_t> BranchTarget(const Instruction& instruction);

}  // namespace hd61700
