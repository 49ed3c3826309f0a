#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembly.h"
#include "loader/program_input.h"

namespace hd61700::sim {

// The program's symbols, for addresses given by name and for messages and
// traces that name an address.
struct Labels {
  std::map<std::string, uint16_t, std::less<>> values;  // every symbol
  std::map<uint16_t, std::string> names;                // the first label at each address
};

struct LoadedProgram {
  ProgramImage image;
  Labels labels;
};

struct ProgramLoad {
  std::optional<LoadedProgram> program;
  std::string error;  // names the file (and line) when there is no program
  // The include and binary files an assembled source read.
  std::vector<std::string> includes;
};

// How PROGRAM is read. A loader file's name makes it a loader file; else a
// ".bin" name or --org makes it a raw binary whatever its first bytes; else
// a ".asm" name makes it source; else the content tells a loader file, and
// any other file is assembler source,
// assembled with `classicOptions` (/w, NAME=VALUE) as hd61700asm would,
// without writing any file beside it.
ProgramLoad LoadProgram(const std::string& path, std::span<const std::string> classicOptions,
                        const InputPlacement& placement);

// An address: a label of the program, decimal, or hexadecimal after &H or 0x.
std::optional<uint16_t> ResolveAddress(std::string_view text, const Labels& labels);

// "&H7012" and, when a label is there, " (NAME)".
std::string DescribeAddress(uint16_t address, const Labels& labels);

}  // namespace hd61700::sim
