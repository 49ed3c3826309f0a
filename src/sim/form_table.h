#pragma once

#include <array>
#include <cstdint>

#include "mc/decoder.h"
#include "mc/encoding_class.h"
#include "mc/instruction_table.h"
#include "mc/operation.h"

namespace hd61700::sim {

// Where a data operand is when the instruction runs.
enum class Place : uint8_t {
  None,
  Register,        // the register field of byte 1
  SecondRegister,  // reached through SX/SY/SZ, or the register field of byte 2
  Immediate,       // a value in the instruction's bytes
  Indirect,        // memory at the pair the second register starts
  Indexed,         // memory at IX or IZ (opcode bit 0) plus or minus an offset
  Special,         // SX/SY/SZ, an 8-bit or a 16-bit register chosen by the bytes
};

// A specific index register (SX, SY, SZ) by its number in SIR, or none: the
// second register is then the register field of byte 2.
constexpr uint8_t kNoSpecificIndex = 3;

// The fields that every class holding them keeps at the same place (checked
// in form_table.cpp), so the executor reads them with constant readers.
constexpr FieldReader kFirstRegister = ReaderOf({1, 1, FieldShape::Register});
constexpr FieldReader kSecondRegister = ReaderOf({2, 2, FieldShape::Register});
constexpr FieldReader kCount = ReaderOf({3, kCountByte, FieldShape::Count});

// Everything about one table entry that running it needs, worked out once
// from the entry and its class layout. The operand bytes after the opcode
// are read as one number, b1 | b2 << 8 | b3 << 16. Aligned to a power of
// two, so that finding an entry's form takes a shift.
struct alignas(32) Form {
  uint16_t entry = 0;  // index into InstructionTable
  Operation operation = Operation::Unknown;
  Width width = Width::Byte;
  Place destination = Place::None;
  Place source = Place::None;
  Place target = Place::None;                // of a jump or call
  bool relativeTarget = false;               // the target is a displacement
  bool registerOffset = false;               // Indexed: the offset is the second register, else b2
  bool offsetBackward = false;               // Indexed: the index register minus the offset
  bool throughIz = false;                    // Indexed: through IZ, else IX
  uint8_t specificIndex = kNoSpecificIndex;  // the SIR register the entry names
  FieldReader value;                         // the immediate, offset, address or displacement
  FieldReader jump;                          // the optional jump's displacement
  uint8_t conditionMask = 0;                 // a jump, call or return runs when
  uint8_t conditionWant = 0;                 // F AND conditionMask is conditionWant
  uint8_t length = 1;                        // bytes in byte mode, the optional jump included
  bool jumpAfter = false;                    // the last byte is the optional jump
  bool movesLastByteInWordMode = false;      // word mode lays it out [b0 b1] [filler b2]
  uint8_t cycles = 0;                        // the optional jump included
  uint8_t cyclesPerByte = 0;                 // times the count of a Multiple form
  bool movesPc = false;                      // its control flow may set PC
};
static_assert(sizeof(Form) == 32);

// The form of every entry of the instruction table.
class FormTable {
 public:
  FormTable();

  const Form& FormOf(uint16_t entry) const { return forms_[entry]; }

 private:
  std::array<Form, kInstructionCount> forms_{};
};

// The one table, built on first use.
const FormTable& Forms();

}  // namespace hd61700::sim
