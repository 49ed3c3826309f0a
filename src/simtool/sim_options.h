#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hd61700::sim {

// The command line of one hd61700sim run. Addresses and values stay text
// until the program's labels are known.
struct SimOptions {
  std::string program;
  // For assembler source: -D, -I, -k, -w as the assembler takes them, and
  // the classic /w, NAME=VALUE after PROGRAM, in the order given.
  std::vector<std::string> assemblerOptions;
  std::string symbolsFile;  // --symbols: names for a loader file or raw binary
  std::optional<std::string> org;
  bool wordMode = false;
  std::optional<std::string> call;
  std::optional<std::string> start;
  std::vector<std::string> settings;  // NAME=VALUE
  std::vector<std::string> pokes;     // ADDR=HEX
  struct FileLoad {
    std::string file;
    std::string address;
  };
  std::vector<FileLoad> loads;
  uint64_t steps = 100'000'000;
  std::vector<std::string> breaks;
  std::vector<std::string> stubs;
  std::optional<std::string> port;
  std::optional<std::string> key;
  bool trace = false;
  std::string traceFile;           // empty: standard output
  std::vector<std::string> shows;  // FIRST-LAST
  bool cycles = false;
  std::string stateIn;
  std::string stateOut;
  std::vector<std::string> testFiles;
  bool interactive = false;
  bool help = false;
  bool version = false;
};

struct ParsedSimOptions {
  std::optional<SimOptions> options;
  std::string error;  // when there are none
};

// Reads the arguments after the program name: the options of
// kSimulatorOptions, the assembler's among them, may stand anywhere; the
// first other argument is PROGRAM, the rest are the assembler's classic
// options. --test takes
// every following argument up to the next option of either tool (a word
// starting with "-", a classic "/x" option or NAME=VALUE).
ParsedSimOptions ParseSimOptions(std::span<const std::string_view> arguments);

// The usage text printed with --help and after a command-line error.
std::string SimUsage();

}  // namespace hd61700::sim
