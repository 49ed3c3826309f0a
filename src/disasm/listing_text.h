#pragma once

#include <string>

#include "disasm/disassembly.h"

namespace hd61700 {

// The disassembly in the columns of the assembler's listing: line number,
// address, up to four bytes a row, label, mnemonic, operands; a DB line keeps
// the reason it is data as its comment.
std::string FormatListing(const ProgramImage& image, const Disassembly& disassembly);

}  // namespace hd61700
