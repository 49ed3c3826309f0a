#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/addressing.h"
#include "disasm/instruction_text.h"
#include "loader/program_image.h"
#include "mc/decoder.h"

namespace hd61700 {

// Addresses `first` to `last`, both included (words in word mode).
struct AddressRange {
  uint16_t first = 0;
  uint16_t last = 0;
};

// What a line holds: an instruction, or DB bytes and why they are data.
enum class LineContent : uint8_t {
  Instruction,
  Data,                  // no path of execution reaches these bytes
  Text,                  // data written as a quoted string
  Words,                 // a table of 16-bit words
  ForcedData,            // inside a data range the user gave
  NotInTable,            // no instruction has these bytes
  CutOff,                // the instruction would run past the image or into data
  NotReproducible,       // the assembler builds other bytes for this form
  AssemblesDifferently,  // the written line would not assemble to these bytes
};

struct DisassembledLine {
  uint16_t address = 0;
  uint16_t length = 0;  // in bytes
  LineContent content = LineContent::Instruction;
  std::string label;  // "L7012" when something branches here, else empty
  std::string mnemonic;
  std::string operands;
  std::string characters;  // a DB line's bytes as characters, "." where not printable
  std::string note;        // what a path of execution met here
  std::string scope = {};  // the ordinary label whose scope the line is in
};

// A name for a value that the source defines with EQU.
struct NamedValue {
  std::string name;
  uint16_t value = 0;
};

// What the command line (or a symbol file) says about the image.
struct DisassemblyRequest {
  std::vector<AddressRange> code = {};     // hold instructions: followed from each address
  std::vector<AddressRange> data = {};     // written as data
  std::vector<AddressRange> words = {};    // tables of 16-bit addresses
  std::vector<uint16_t> entries = {};      // where code starts, besides the execute address
  TargetNames names = {};                  // names for addresses instead of Lxxxx
  std::vector<NamedValue> constants = {};  // written as EQU lines
  bool linear = false;                     // decode every byte in turn instead of following paths
  bool dataLabels = true;                  // name the addresses that code loads
};

// How many bytes became what, for the summary of a run.
struct DisassemblySummary {
  size_t codeBytes = 0;
  size_t dataBytes = 0;  // text and words included
  size_t textBytes = 0;
  std::vector<uint16_t> entries;
  size_t indirectJumps = 0;
};

struct Disassembly {
  std::vector<NamedValue> equates;  // constants and names of addresses outside the image
  std::vector<DisassembledLine> lines;
  uint8_t level = 1;  // 0 when a general form names register 0, 30 or 31
  TargetNames names;
  DisassemblySummary summary;
};

// Finds the code by following the paths of execution from the entry points
// (or, when `linear`, by decoding from the first byte on, an instruction
// wherever the table has one that the assembler writes back to the same
// bytes), and writes the rest as data. Every line is checked by assembling
// it.
Disassembly DisassembleImage(const ProgramImage& image, const DisassemblyRequest& request = {});

}  // namespace hd61700
