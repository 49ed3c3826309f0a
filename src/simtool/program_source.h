#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembly.h"
#include "expr/value_text.h"
#include "loader/program_input.h"
#include "loader/symbol_file.h"

namespace hd61700::sim {

// The program's symbols, for addresses given by name and for messages and
// traces that name an address.
struct Labels {
  ValueReader values;                     // every symbol, for what the user writes
  std::map<uint16_t, std::string> names;  // the first label at each address
};

struct LoadedProgram {
  ProgramImage image;
  Labels labels;
  bool assembled = false;  // from source, which names its own symbols
};

struct ProgramLoad {
  std::optional<LoadedProgram> program;
  std::string error;  // names the file (and line) when there is no program
  // The include and binary files an assembled source read.
  std::vector<std::string> includes;
  // The assembler's warnings, and with -k every error, as
  // "PATH:LINE:COLUMN: ..." lines for standard error.
  std::vector<std::string> messages;
};

// How PROGRAM is read. A loader file's name makes it a loader file; else a
// ".bin" name or --org makes it a raw binary whatever its first bytes; else
// a ".asm" name makes it source; else the content tells a loader file, and
// any other file is assembler source, assembled with `assemblerOptions`
// (-D, -I, -k, -w, /w, NAME=VALUE) as hd61700asm would, without writing any
// file beside it. Assembler options given for any other program are refused.
ProgramLoad LoadProgram(const std::string& path, std::span<const std::string> assemblerOptions,
                        const InputPlacement& placement);

// The names of a program read from a loader file or a raw binary, from the
// symbol file hd61700asm --symbols wrote; of the names of one address a
// label names it before an EQU (`NamingRank`).
Labels LabelsOfSymbolFile(const SymbolFile& file);

// "&H7012" and, when a label is there, " (NAME)".
std::string DescribeAddress(uint16_t address, const Labels& labels);

}  // namespace hd61700::sim
