#pragma once

#include <array>
#include <cstdint>

#include "isa/instruction_table.h"
#include "isa/operation.h"

namespace hd61700::sim {

// Where a data operand is when the instruction runs.
enum class Place : uint8_t {
  None,
  Register,        // R[reg(b1)]
  SecondRegister,  // R[SIR[sel(b1)]], or R[reg(b2)] when sel(b1) is 3
  Immediate,       // a value in the instruction's bytes
  Indirect,        // memory at the pair the second register starts
  Indexed,         // memory at IX or IZ (opcode bit 0) plus or minus an offset
  Special,         // SX/SY/SZ, an 8-bit or a 16-bit register chosen by the bytes
};

// Everything about one table entry that running it needs, worked out once.
// The operand bytes after the opcode are read as one number,
// b1 | b2 << 8 | b3 << 16, and an immediate is a field of it. Aligned to a
// power of two, so that finding an entry's form takes a shift.
struct alignas(32) Form {
  uint16_t entry = 0;  // index into InstructionTable
  Operation operation = Operation::Unknown;
  Width width = Width::Byte;
  Place destination = Place::None;
  Place source = Place::None;
  Place target = Place::None;   // of a jump or call
  bool relativeTarget = false;  // the target is a displacement
  bool registerOffset = false;  // Indexed: the offset is the second register, else b2
  uint8_t immediateShift = 0;   // immediate = (operand bytes >> shift) & mask
  uint16_t immediateMask = 0;
  uint8_t condition = 7;                 // opcode bits 2..0 of a jump, call or return; 7 = always
  uint8_t length = 1;                    // bytes in byte mode, the optional jump included
  bool jumpAfter = false;                // the last byte is the optional jump
  bool movesLastByteInWordMode = false;  // word mode lays it out [b0 b1] [filler b2]
  uint8_t cycles = 0;                    // the optional jump included
  uint8_t cyclesPerByte = 0;             // times the count of a Multiple form
  bool movesPc = false;                  // a jump, call, return or optional jump may set PC
};

// An opcode and second byte that no entry describes to the processor.
constexpr uint16_t kUndefined = 0xFFFF;

// The form of every first and second byte, as the processor tells them
// apart: bits of the second byte that no two entries of the opcode differ in
// are ignored, and a special-register slot without an entry keeps the
// operation of its neighbours (the register index is read from the bytes).
class DecodeTable {
 public:
  DecodeTable();

  // kUndefined, or an index into InstructionTable and Forms().
  uint16_t EntryOf(uint8_t opcode, uint8_t second) const {
    return index_[static_cast<size_t>(second) << 8 | opcode];
  }
  // The same for the first two bytes as memory holds them, the opcode in
  // the low half: one load fetches them both.
  uint16_t EntryOfBytes(uint16_t firstTwo) const { return index_[firstTwo]; }
  const Form& FormOf(uint16_t entry) const { return forms_[entry]; }
  // The length in byte memory of the instruction whose first two bytes
  // these are (0 where EntryOfBytes is kUndefined), so that the next PC
  // hangs on one load after the fetch.
  uint8_t LengthOfBytes(uint16_t firstTwo) const { return lengths_[firstTwo]; }

 private:
  std::array<uint16_t, 0x10000> index_{};   // by second << 8 | opcode
  std::array<uint8_t, 0x10000> lengths_{};  // by second << 8 | opcode
  std::array<Form, kInstructionCount> forms_{};
};

// The one table, built on first use.
const DecodeTable& Decoding();

}  // namespace hd61700::sim
