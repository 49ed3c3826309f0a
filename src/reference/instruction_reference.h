#pragma once

#include <cstdint>
#include <string>

#include "asmparser/line_assembly.h"

namespace hd61700 {

// Where the reference's examples stand: byte addressing, at this address.
constexpr uint16_t kExampleAddress = 0x7000;

// One form's example: the line as the disassembler writes it, and what
// assembling that line at kExampleAddress gave (its entry and bytes).
struct FormExample {
  std::string line;  // "AD $2,$5"
  AssembledLine assembled;
};

// The example of the table entry `entryIndex`, assembled.
FormExample ExampleOf(uint16_t entryIndex);

// The instruction reference (docs/instructions.md): every mnemonic with its
// operand forms, each with an example, its bytes, length and cycles, the
// flags it changes, what it does to index and stack registers, and the
// names the dialects give it. Everything comes from the instruction table,
// the operation facts and the dialect translation, and the bytes from
// assembling each example.
std::string InstructionReference();

}  // namespace hd61700
