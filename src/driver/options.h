#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "expr/symbol_table.h"
#include "isa/dialects.h"
#include "output/loader_formats.h"

namespace hd61700 {

// The command-line settings of one run.
struct Options {
  std::string SourceName;
  Dialect DefaultDialect = Dialect::Ai;
  uint8_t DefaultLevel = 1;
  OutputFormat Format = OutputFormat::FormatBas;
  bool RelocationList = false;
  bool ProgramNameGiven = false;
  bool WordMode = false;
  bool TabListing = false;
  std::string ProgramName;
  std::vector<PredefinedSymbol> Definitions;
};

// Reads the arguments after the program name. On a bad command line prints
// its message and returns nothing (the process then exits with status 1).
std::optional<Options> ParseCommandLine(std::span<const std::string_view> arguments,
                                        std::ostream& console);

}  // namespace hd61700
