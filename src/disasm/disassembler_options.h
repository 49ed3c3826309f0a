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
  std::vector<AddressRange> dataRanges;
  std::vector<AddressRange> wordTables;  // --words
  std::vector<uint16_t> entries;         // --entry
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

// An address in decimal, or hexadecimal after "0x" or "&H" (either case),
// below 0x10000.
std::optional<uint16_t> ParseAddress(std::string_view text);

// An address in hexadecimal as a listing shows it ("7000"); a "0x" or "&H"
// before it is allowed.
std::optional<uint16_t> ParseHexAddress(std::string_view text);

// FIRST-LAST in hexadecimal as a listing shows addresses ("7100-71FF"); a
// "0x" or "&H" before a bound is allowed. A single address is a range of one.
std::optional<AddressRange> ParseAddressRange(std::string_view text);

// The usage text printed with --help and after a command-line error.
std::string DisassemblerUsage();

}  // namespace hd61700
