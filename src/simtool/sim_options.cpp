/*
 * Turns the command line into a SimOptions in one pass from left to right, stopping at the first
 * error. cli::ReadArguments sorts the words by kSimulatorOptions, then SimArgumentReader walks
 * them with the cursor next_, which --test moves on as well to take its files. Rules that concern
 * several options are checked after the walk, because options may stand in any order. Addresses
 * and values stay text here; the step count is the one number converted.
 */
#include "simtool/sim_options.h"

#include "asm/options.h"
#include "cli/option_table.h"
#include "simtool/simulator_option_table.h"
#include "simtool/test_file.h"

namespace hd61700::sim {

namespace {

// --help: this, the options from kSimulatorOptions with their texts from
// the column on, then the exit statuses.
constexpr std::string_view kUsageStart =
    "Usage: hd61700sim PROGRAM [assembler options] [options]\n"
    "PROGRAM is a loader file, a raw binary (--org, or a name ending in .bin) or\n"
    "assembler source; -D, -I, -k, -w and the classic /w, NAME=VALUE after it are\n"
    "the assembler's. ADDR and VALUE are expressions as in the source: names,\n"
    "decimal, &H... (or 0x...), 'A', + - * / and the other operators.\n"
    "FIRST-LAST and FIRST+COUNT split at the last + or - outside parentheses.\n";
constexpr size_t kHelpColumn = 23;
constexpr std::string_view kExitStatuses =
    "Exit status: 0 as asked, 1 bad command line or input, 2 step limit,\n"
    "3 undefined or unmodelled opcode or memory without code, 4 OFF,\n"
    "5 entered the word area without code, 6 a test failed, 7 banking.\n";

// An option of the simulator or the assembler, which ends the file list of
// --test: a word starting with "-", a classic "/x" option or NAME=VALUE.
bool IsAnyOption(std::string_view argument) {
  return argument.starts_with('-') || IsClassicOption(argument) ||
         argument.find('=') != std::string_view::npos;
}

// Serves a single Read, which moves options_ out at its end. It holds a span and no copy, so the
// arguments must outlive it. A helper that returns false has set error_ first, and Read passes
// that text on.
class SimArgumentReader {
 public:
  explicit SimArgumentReader(std::span<const cli::Argument> arguments) : arguments_(arguments) {}

  ParsedSimOptions Read() {
    while (next_ < arguments_.size()) {
      // The cursor moves on before the argument is handled, so ReadTestFiles finds next_ at the
      // word after --test.
      if (!ReadArgument(arguments_[next_++])) {
        return {std::nullopt, error_};
      }
    }
    // --help and --version need no program, but the exclusions below still apply to them.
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
  // Returns false so that a check can be written as "condition || Fail(...)" and its result handed
  // straight up to Read.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool ReadArgument(const cli::Argument& argument) {
    switch (argument.kind) {
      case cli::Argument::Unknown:
        return Fail(cli::UnknownOptionText(kSimulatorOptions, argument.text));
      case cli::Argument::Plain:
        // The first plain word becomes the program and later ones go to the assembler. An empty
        // first word fails at once, so it cannot be mistaken below for a program not yet given.
        if (!options_.program.empty()) {
          options_.assemblerOptions.push_back(argument.text);
          return true;
        }
        options_.program = argument.text;
        return !options_.program.empty() || Fail("the program's file name is empty");
      case cli::Argument::Option:
        break;
    }
    const cli::OptionEntry& entry = *argument.option;
    // Refusing empty values in this one place lets ApplyOption store *value without a check in
    // each case.
    if (cli::NeedsValue(entry) && argument.value->empty()) {
      return Needs(entry, "a value");
    }
    return ApplyOption(entry, argument.value);
  }

  // Fails for an option whose value is missing or bad: "--steps needs WHAT".
  bool Needs(const cli::OptionEntry& entry, std::string_view what) {
    return Fail(std::string(cli::NameOf(entry)) + " needs " + std::string(what));
  }

  // --test takes the plain arguments after it, up to the next option of
  // either tool.
  bool ReadTestFiles(const cli::OptionEntry& entry) {
    // NAME=VALUE and "/x" words are Plain to the option table too, so the kind alone does not end
    // the list. After PROGRAM, "--test a b X=1" takes a and b and leaves X=1 to ReadArgument as an
    // assembler option.
    while (next_ < arguments_.size() && arguments_[next_].kind == cli::Argument::Plain &&
           !IsAnyOption(arguments_[next_].text)) {
      options_.testFiles.push_back(arguments_[next_++].text);
    }
    return !options_.testFiles.empty() || Needs(entry, "at least one file");
  }

  // --trace alone traces to standard output.
  bool ReadTrace(const cli::OptionEntry& entry, const std::optional<std::string>& file) {
    options_.trace = true;
    // An empty traceFile stands for standard output, so a file name that is given but empty has to
    // fail instead of taking on that meaning.
    options_.traceFile = file.value_or(std::string());
    return !file || !file->empty() || Fail(std::string(cli::NameOf(entry)) + "= needs a file name");
  }

  bool ReadLoad(const cli::OptionEntry& entry, const std::string& text) {
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size()) {
      return Needs(entry, "FILE@ADDR");
    }
    options_.loads.push_back({text.substr(0, at), text.substr(at + 1)});
    return true;
  }

  bool ReadSteps(const cli::OptionEntry& entry, const std::string& text) {
    const std::optional<uint64_t> steps = ParseCount(text);
    // Zero is refused together with text that ParseCount does not take, so options_.steps is at
    // least 1.
    if (!steps || *steps == 0) {
      return Needs(entry, "a count of instructions from 1 on, in decimal");
    }
    options_.steps = *steps;
    return true;
  }

  // `value` is there, not empty, for an option that takes one.
  bool ApplyOption(const cli::OptionEntry& entry, const std::optional<std::string>& value) {
    // An option with a single value is overwritten when it is repeated, so the last one counts.
    // Pokes, settings, breaks, stubs and shows are appended and keep their command-line order.
    switch (entry.IdAs<SimulatorOption>()) {
      case SimulatorOption::Help:
        options_.help = true;
        return true;
      case SimulatorOption::Version:
        options_.version = true;
        return true;
      case SimulatorOption::Interactive:
        options_.interactive = true;
        return true;
      case SimulatorOption::Cycles:
        options_.cycles = true;
        return true;
      case SimulatorOption::Word:
        options_.wordMode = true;
        return true;
      case SimulatorOption::Test:
        return ReadTestFiles(entry);
      case SimulatorOption::Trace:
        return ReadTrace(entry, value);
      case SimulatorOption::Load:
        return ReadLoad(entry, *value);
      case SimulatorOption::Steps:
        return ReadSteps(entry, *value);
      case SimulatorOption::Org:
        options_.org = *value;
        return true;
      case SimulatorOption::Call:
        options_.call = *value;
        return true;
      case SimulatorOption::Start:
        options_.start = *value;
        return true;
      case SimulatorOption::Set:
        options_.settings.push_back(*value);
        return true;
      case SimulatorOption::Poke:
        options_.pokes.push_back(*value);
        return true;
      case SimulatorOption::Break:
        options_.breaks.push_back(*value);
        return true;
      case SimulatorOption::Stub:
        options_.stubs.push_back(*value);
        return true;
      case SimulatorOption::Port:
        options_.port = *value;
        return true;
      case SimulatorOption::Key:
        options_.key = *value;
        return true;
      case SimulatorOption::Show:
        options_.shows.push_back(*value);
        return true;
      case SimulatorOption::StateIn:
        options_.stateIn = *value;
        return true;
      case SimulatorOption::StateOut:
        options_.stateOut = *value;
        return true;
      case SimulatorOption::Symbols:
        options_.symbolsFile = *value;
        return true;
      case SimulatorOption::IncludeDirectory:
      case SimulatorOption::Define:
        // The assembler's own parser reads these later, so the option's name and its value are
        // passed as two separate words, in place among the other assembler options.
        options_.assemblerOptions.emplace_back(cli::NameOf(entry));
        options_.assemblerOptions.push_back(*value);
        return true;
      case SimulatorOption::KeepGoing:
      case SimulatorOption::NoWarnings:
        options_.assemblerOptions.emplace_back(cli::NameOf(entry));
        return true;
    }
    return true;
  }

  std::span<const cli::Argument> arguments_;
  size_t next_ = 0;
  SimOptions options_;
  std::string error_;
};

}  // namespace

ParsedSimOptions ParseSimOptions(std::span<const std::string_view> arguments) {
  const cli::ArgumentReading reading = cli::ReadArguments(kSimulatorOptions, arguments);
  if (!reading.error.empty()) {
    return {std::nullopt, reading.error};
  }
  // The reader's span points into `reading`, which therefore has to live until Read returns.
  return SimArgumentReader(reading.arguments).Read();
}

std::string SimUsage() {
  return std::string(kUsageStart) + cli::FormatOptionList(kSimulatorOptions, kHelpColumn) +
         std::string(kExitStatuses);
}

}  // namespace hd61700::sim
