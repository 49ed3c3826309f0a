#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "mc/instruction.h"

namespace hd61700 {

// An opcode and second byte that no entry describes to the processor.
constexpr uint16_t kUndefined = 0xFFFF;

// The one decoder's table: the entry of every first and second byte, as the
// processor tells them apart. Bits of the second byte that no two entries of
// the opcode differ in are ignored, and a special-register slot without an
// entry keeps the operation of its neighbours (the processor reads the
// register's slot from the bytes, `SpecialRegisterSlot`).
class DecodeTable {
 public:
  DecodeTable();

  // kUndefined, or an index into InstructionTable.
  uint16_t EntryOf(uint8_t opcode, uint8_t second) const {
    return index_[static_cast<size_t>(second) << 8 | opcode];
  }
  // The same for the first two bytes as memory holds them, the opcode in
  // the low half: one load fetches them both.
  uint16_t EntryOfBytes(uint16_t firstTwo) const { return index_[firstTwo]; }
  // The length in byte memory of the instruction whose first two bytes
  // these are (0 where EntryOfBytes is kUndefined), so that the next PC
  // hangs on one load after the fetch.
  uint8_t LengthOfBytes(uint16_t firstTwo) const { return lengths_[firstTwo]; }

 private:
  std::array<uint16_t, 0x10000> index_{};   // by second << 8 | opcode
  std::array<uint8_t, 0x10000> lengths_{};  // by second << 8 | opcode
};

// The one table, built on first use.
const DecodeTable& Decoding();

// The slot of the 8-bit or 16-bit register that PST, GST, PRE and GRE name:
// opcode bit 0 chooses the half, bits 6..5 of byte 1 the register in it.
constexpr uint8_t SpecialRegisterSlot(uint8_t opcode, uint8_t second) {
  return static_cast<uint8_t>((opcode & 1) * 4 + ((second >> 5) & 3));
}

// Why the bytes at an address are no instruction.
enum class DecodeFailure : uint8_t {
  // No entry has this first byte, or no form of it this second byte.
  NotInTable,
  // The form needs more bytes than the image still holds.
  CutOff,
  // A form fits, but the assembler would build other bytes for any operands
  // it can be given (a count of 1, a jump that no target reaches, bits the
  // encoding leaves clear).
  NotReproducible,
};

struct DecodeResult {
  std::optional<Instruction> instruction;
  uint8_t length = 0;  // the bytes it fills: whole words in word mode
  DecodeFailure failure = DecodeFailure::NotInTable;  // when there is none
};

// The instruction that the processor runs at `bytes[0]`, placed at
// `placement`; the span runs to the end of the image. The entry comes from
// the table on the first two bytes, the operands from the fields of its
// class layout. In word mode an instruction fills whole words, a three-byte
// one laid out as the assembler's word mode lays it.
DecodeResult DecodeInstruction(std::span<const uint8_t> bytes, const Placement& placement);

// The same instruction, accepted only when the assembler builds exactly
// these bytes from it, so that a disassembly assembles back to the image.
// A JR that only its written displacement reproduces is read as +n or -n.
DecodeResult DecodeReproducible(std::span<const uint8_t> bytes, const Placement& placement);

// The operand values of `entry` in its operand bytes b1 | b2 << 8 | b3 << 16
// (byte-addressed layout): the implied registers of the short forms, the
// others from their fields; relative jumps counted from `last`.
std::array<uint16_t, kMaxOperands> OperandValues(const InstructionEntry& entry, uint32_t operands,
                                                 uint16_t last);

// The address an instruction branches to: the address of JP and CAL, or the
// target of a relative jump written as a target.
std::optional<uint16_t> BranchTarget(const Instruction& instruction);

}  // namespace hd61700
