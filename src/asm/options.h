#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asmparser/dialects.h"
#include "expr/symbol_table.h"
#include "loader/loader_formats.h"

namespace hd61700 {

// What a run is asked to do.
enum class Request : uint8_t { Assemble, ShowUsage, ShowVersion };

// The command-line settings of one run.
struct Options {
  Request Action = Request::Assemble;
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
  // Set by the conventional options, which may stand anywhere.
  bool Quiet = false;                           // -q: no banner and no progress lines
  bool WriteRawImage = false;                   // --bin
  std::string OutputDirectory;                  // --out-dir; empty: beside the source
  std::string DependencyFile;                   // -M; empty: none
  std::string SymbolFile;                       // --symbols; empty: none
  bool KeepGoing = false;                       // -k: report every failing line
  bool NoWarnings = false;                      // -w: no warnings on standard error
  std::vector<std::string> IncludeDirectories;  // -I, in the order given
  // Set by a host that assembles in-process, never by the command line: the
  // listing and the files written after pass 2 are kept in memory, and no
  // file is written.
  bool InMemory = false;
  // Set by a host that asks where things are (an editor, a debugger): the
  // run also gathers its SourceIndex, which the command line never needs.
  bool IndexSource = false;
};

// Whether `argument` is one of the classic "/x" options ("/w", "/SET", ...).
bool IsClassicOption(std::string_view argument);

// The text --help prints.
std::string UsageText();

// Reads the arguments after the program name. The conventional options of
// kAssemblerOptions ("-I DIR", "--bin", ...) are taken out first, wherever
// they stand; the rest is the classic command line: the source, then "/x"
// options and definitions ("/o" and "/set" own the argument after them,
// whatever it looks like). On a bad command line prints its message and
// returns nothing (the process then exits with status 1).
std::optional<Options> ParseCommandLine(std::span<const std::string_view> arguments,
                                        std::ostream& console);

// The first argument that looks like an option but is none of
// kAssemblerOptions ("--bogus"), as written; none when there is none.
std::optional<std::string> FirstUnknownOption(std::span<const std::string_view> arguments);

}  // namespace hd61700
