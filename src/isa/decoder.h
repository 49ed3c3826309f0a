#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "isa/operand_recognition.h"

namespace hd61700 {

// One instruction read back from bytes: the table entry the assembler would
// choose and the operand values it would be given. A relative jump operand
// holds its target address, unless `jumpSign` says the displacement is
// written as +n or -n.
struct DecodedInstruction {
  uint16_t entryIndex = 0;
  uint8_t length = 0;                           // bytes in the image: whole words in word mode
  std::array<uint16_t, kMaxOperands> values{};  // index 0 for operand 1
  JumpSign jumpSign = JumpSign::None;
};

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
  std::optional<DecodedInstruction> instruction;
  DecodeFailure failure = DecodeFailure::NotInTable;  // when there is none
};

// Reads the instruction that starts at `bytes[0]`, placed at `address`; the
// span runs to the end of the image. The result encodes back to exactly the
// bytes it was read from. In word mode (the assembler's /w) addresses count
// 16-bit words and an instruction fills whole words, a three-byte one laid
// out as the assembler's word mode lays it.
DecodeResult DecodeInstruction(std::span<const uint8_t> bytes, uint16_t address,
                               bool wordMode = false);

// The bytes an instruction of `length` bytes fills: rounded up to whole
// words in word mode.
constexpr uint8_t OccupiedLength(uint8_t length, bool wordMode) {
  return wordMode ? static_cast<uint8_t>((length + 1) & ~1) : length;
}

// The address an instruction branches to: the address of JP and CAL, or the
// target of a relative jump written as a target.
std::optional<uint16_t> BranchTarget(const DecodedInstruction& instruction);

}  // namespace hd61700
