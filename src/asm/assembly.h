#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asm/diagnostics.h"
#include "asm/final_files.h"
#include "asm/options.h"
#include "asm/source_index.h"
#include "common/source_files.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// Everything one assembly made, as values: what a host that assembles
// in-process (the simulator, an editor, a web page) reads instead of files.
struct AssemblyResult {
  int status = 0;                       // the exit status the command line would give
  std::string console;                  // the classic console text
  std::vector<Diagnostic> diagnostics;  // in the order reported
  std::string listing;                  // "\n" line ends
  // The files a complete run writes after pass 2 (the loader file, and the
  // raw image and symbol file when asked for); none after a failure.
  std::vector<FinalOutput> outputs;
  // The program: from `start`, two bytes per address in word mode.
  uint16_t start = 0;
  std::vector<uint8_t> bytes;
  std::optional<uint16_t> execute;
  bool wordMode = false;
  SymbolList symbols;
  // The source, then every include and binary file it read; a SourcePlace
  // numbers its file here.
  std::vector<std::string> filesRead;
  // Gathered when Options::IndexSource is set: the line map and where each
  // symbol and macro was defined.
  SourceIndex index;
};

// Assembles as the command line with `options` would, but writes no file:
// the source and the files it includes are read from `files` (the file
// system, or memory for a host), the results kept in memory.
AssemblyResult Assemble(Options options, const SourceFiles& files = Disk());

// The first error of a failed run as "PATH:LINE:COLUMN: error: ...", or
// the console's last words when no diagnostic names one.
std::string FirstError(const AssemblyResult& result);

}  // namespace hd61700
