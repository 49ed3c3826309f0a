#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembly.h"

namespace hd61700 {

// The command line of one hd61700dis run.
struct DisassemblerOptions {
  std::string inputName;
  std::optional<uint16_t> org;
  // As written: expressions that may name the --symbols file's symbols,
  // read once that file is.
  std::vector<std::string> dataRanges;  // --data
  std::vector<std::string> wordTables;  // --words
  std::vector<std::string> entries;     // --entry
  std::optional<std::string> outputName;
  std::optional<std::string> symbolsName;  // --symbols
  std::optional<std::string> program;      // --program: number or name
  bool raw = false;                        // --raw: a raw binary whatever it looks like
  bool listing = false;
  bool wordMode = false;   // --word: addresses count 16-bit words
  bool linear = false;     // --linear: decode every byte in turn
  bool dataLabels = true;  // off with --no-data-labels
  bool verbose = false;    // -v: a summary on standard error
  bool help = false;
  bool version = false;
};

struct ParsedArguments {
  std::optional<DisassemblerOptions> options;
  std::string error;  // when there are no options
};

// Reads the arguments after the program name: the options of
// kDisassemblerOptions, anywhere, and the input.
ParsedArguments ParseDisassemblerArguments(std::span<const std::string_view> arguments);

// The usage text printed with --help and after a command-line error.
std::string DisassemblerUsage();

}  // namespace hd61700
