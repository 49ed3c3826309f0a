#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disasm/disassembly.h"

namespace hd61700 {

// One line of the written source: ORG, START and LEVEL first, then one line
// per instruction or DB line.
struct SourceStatement {
  std::string label;
  std::string mnemonic;
  std::string operands;
  std::string remark;  // why bytes are written as DB, or a note; may be empty
  uint16_t address = 0;
  std::span<const uint8_t> bytes;  // empty for the directives
  std::string characters;          // a DB line's bytes as characters
};

// `text` filled with blanks up to `width` characters; longer text is kept.
std::string PadRight(std::string text, size_t width);

std::vector<SourceStatement> SourceStatements(const ProgramImage& image,
                                              const Disassembly& disassembly);

// The disassembly as a source file for the assembler, each line with a
// comment of its address and bytes.
std::string FormatSource(const ProgramImage& image, const Disassembly& disassembly);

}  // namespace hd61700
