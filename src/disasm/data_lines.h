#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "disasm/disassembly.h"
#include "disasm/image_units.h"

namespace hd61700 {

// One 16-bit word of a table of addresses.
struct TableWord {
  uint16_t address = 0;
  uint16_t value = 0;
};

// The words of the tables, low byte first, each wholly inside its range.
std::vector<TableWord> TableWords(const ProgramImage& image, std::span<const AddressRange> tables);

// The lines of a sweep: each instruction on its own, the data gathered into
// DB lines of up to eight bytes of one kind; a target starts a new line, so
// that it can carry the label.
std::vector<DisassembledLine> GroupLinear(const std::vector<Unit>& units,
                                          const std::vector<uint16_t>& targets);

// The lines of followed code: each instruction on its own; the data between
// as DW lines inside the tables, DB "TEXT" lines for runs of printable
// characters and DB lines of up to eight bytes elsewhere. An address in
// `breaks` starts a new line.
std::vector<DisassembledLine> GroupData(const ProgramImage& image, const std::vector<Unit>& units,
                                        const std::set<uint16_t>& breaks,
                                        std::span<const AddressRange> tables);

// The mnemonic and operands of a data line; with `characters`, a DB line
// also shows its bytes as characters.
void WriteDataText(const ProgramImage& image, DisassembledLine& line, const TargetNames& names,
                   bool characters);

}  // namespace hd61700
