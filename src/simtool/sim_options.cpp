#include "simtool/sim_options.h"

#include "asm/options.h"
#include "simtool/test_file.h"

namespace hd61700::sim {

namespace {

// The options that take a value: "--name VALUE" or "--name=VALUE".
enum class ValueOption : uint8_t {
  Org,
  Call,
  Start,
  Set,
  Poke,
  Load,
  Steps,
  Break,
  Stub,
  Port,
  Key,
  Show,
  StateIn,
  StateOut
};
struct ValueOptionName {
  std::string_view name;
  ValueOption option;
};
constexpr ValueOptionName kValueOptions[] = {
    {"--org", ValueOption::Org},          {"--call", ValueOption::Call},
    {"--start", ValueOption::Start},      {"--set", ValueOption::Set},
    {"--poke", ValueOption::Poke},        {"--load", ValueOption::Load},
    {"--steps", ValueOption::Steps},      {"--break", ValueOption::Break},
    {"--stub", ValueOption::Stub},        {"--port", ValueOption::Port},
    {"--key", ValueOption::Key},          {"--show", ValueOption::Show},
    {"--state-in", ValueOption::StateIn}, {"--state-out", ValueOption::StateOut},
};

// An option of the simulator or the assembler, which ends the file list of
// --test: a word starting with "-", a classic "/x" option or NAME=VALUE.
bool IsAnyOption(std::string_view argument) {
  return argument.starts_with('-') || IsClassicOption(argument) ||
         argument.find('=') != std::string_view::npos;
}

class SimArgumentReader {
 public:
  explicit SimArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  ParsedSimOptions Read() {
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_++];
      if (!ReadArgument(argument)) {
        return {std::nullopt, error_};
      }
    }
    if (options_.program.empty() && !options_.help && !options_.version) {
      return {std::nullopt, "no program given"};
    }
    if (options_.call && options_.start) {
      return {std::nullopt, "--call and --start exclude each other"};
    }
    if (options_.interactive && !options_.testFiles.empty()) {
      return {std::nullopt, "--test and --interactive exclude each other"};
    }
    return {std::move(options_), {}};
  }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool ReadArgument(std::string_view argument) {
    if (argument == "-h" || argument == "--help") {
      options_.help = true;
      return true;
    }
    if (argument == "--version") {
      options_.version = true;
      return true;
    }
    if (argument == "-i" || argument == "--interactive") {
      options_.interactive = true;
      return true;
    }
    if (argument == "--cycles") {
      options_.cycles = true;
      return true;
    }
    if (argument == "--word") {
      options_.wordMode = true;
      return true;
    }
    if (argument == "--trace" || argument.starts_with("--trace=")) {
      options_.trace = true;
      options_.traceFile = argument.size() > 8 ? std::string(argument.substr(8)) : std::string();
      return argument != "--trace=" || Fail("--trace= needs a file name");
    }
    if (argument == "--test") {
      while (next_ < arguments_.size() && !IsAnyOption(arguments_[next_])) {
        options_.testFiles.emplace_back(arguments_[next_++]);
      }
      return !options_.testFiles.empty() || Fail("--test needs at least one file");
    }
    for (const ValueOptionName& named : kValueOptions) {
      if (argument == named.name) {
        if (next_ >= arguments_.size()) {
          return Fail(std::string(named.name) + " needs a value");
        }
        return ReadValue(named, arguments_[next_++]);
      }
      if (argument.size() > named.name.size() && argument.starts_with(named.name) &&
          argument[named.name.size()] == '=') {
        return ReadValue(named, argument.substr(named.name.size() + 1));
      }
    }
    if (argument.size() > 1 && argument.starts_with('-')) {
      return Fail(std::string("unknown option ") + std::string(argument));
    }
    if (options_.program.empty()) {
      options_.program = std::string(argument);
      return !options_.program.empty() || Fail("the program's file name is empty");
    }
    options_.classicOptions.emplace_back(argument);
    return true;
  }

  bool ReadValue(const ValueOptionName& named, std::string_view value) {
    if (value.empty()) {
      return Fail(std::string(named.name) + " needs a value");
    }
    const std::string text(value);
    switch (named.option) {
      case ValueOption::Org:
        options_.org = text;
        return true;
      case ValueOption::Call:
        options_.call = text;
        return true;
      case ValueOption::Start:
        options_.start = text;
        return true;
      case ValueOption::Set:
        options_.settings.push_back(text);
        return true;
      case ValueOption::Poke:
        options_.pokes.push_back(text);
        return true;
      case ValueOption::Break:
        options_.breaks.push_back(text);
        return true;
      case ValueOption::Stub:
        options_.stubs.push_back(text);
        return true;
      case ValueOption::Port:
        options_.port = text;
        return true;
      case ValueOption::Key:
        options_.key = text;
        return true;
      case ValueOption::Show:
        options_.shows.push_back(text);
        return true;
      case ValueOption::StateIn:
        options_.stateIn = text;
        return true;
      case ValueOption::StateOut:
        options_.stateOut = text;
        return true;
      case ValueOption::Load: {
        const size_t at = text.rfind('@');
        if (at == std::string::npos || at == 0 || at + 1 == text.size()) {
          return Fail("--load needs FILE@ADDR");
        }
        options_.loads.push_back({text.substr(0, at), text.substr(at + 1)});
        return true;
      }
      case ValueOption::Steps: {
        const std::optional<uint64_t> steps = ParseCount(value);
        if (!steps || *steps == 0) {
          return Fail("--steps needs a count of instructions from 1 on, in decimal");
        }
        options_.steps = *steps;
        return true;
      }
    }
    return false;
  }

  std::span<const std::string_view> arguments_;
  size_t next_ = 0;
  SimOptions options_;
  std::string error_;
};

}  // namespace

ParsedSimOptions ParseSimOptions(std::span<const std::string_view> arguments) {
  return SimArgumentReader(arguments).Read();
}

std::string_view SimUsage() {
  return "Usage: hd61700sim PROGRAM [assembler options] [options]\n"
         "PROGRAM is a loader file, a raw binary (--org, or a name ending in .bin) or\n"
         "assembler source; /w and NAME=VALUE after it are the assembler's. ADDR is a\n"
         "label, decimal, &H... or 0x...\n"
         "  --call ADDR          run the routine at ADDR until it returns\n"
         "  --start ADDR         start at ADDR (default: the execute address)\n"
         "  --org ADDR           the address of a raw binary\n"
         "  --word               a raw binary's addresses count 16-bit words\n"
         "  --set NAME=VALUE     set a register first ($0..$31, SX SY SZ IX IY IZ US SS\n"
         "                       KY PE PD IB UA IA IE TM F PC; repeatable)\n"
         "  --poke ADDR=HEX      put bytes into memory (repeatable)\n"
         "  --load FILE@ADDR     put a raw file into memory (repeatable)\n"
         "  --steps N            stop after N instructions (default 100000000)\n"
         "  --break ADDR         stop when PC reaches ADDR (repeatable)\n"
         "  --stub ADDR[:NAME=VALUE,...]  a call to ADDR returns at once, setting those\n"
         "                       registers (repeatable)\n"
         "  --port VALUE         what port reads return (default &HFF)\n"
         "  --key VALUE          what KY reads return (default 0)\n"
         "  --trace[=FILE]       one line per instruction and what it changed\n"
         "  --show FIRST-LAST    print that memory after the run (repeatable)\n"
         "  --cycles             print the cycle total\n"
         "  --state-in FILE      read the state from a JSON file first\n"
         "  --state-out FILE     write the state after the run as JSON\n"
         "  --test FILE...       run the test cases of the files (up to the next option)\n"
         "  -i, --interactive    a debugger prompt on standard input\n"
         "  -h, --help           show this text\n"
         "  --version            show the name and revision\n"
         "Exit status: 0 as asked, 1 bad command line or input, 2 step limit,\n"
         "3 undefined or unmodelled opcode or memory without code, 4 OFF,\n"
         "5 entered the word area without code, 6 a test failed, 7 banking.\n";
}

}  // namespace hd61700::sim
