#include "disasm/disassembler_options.h"

#include "cli/option_table.h"
#include "disasm/disassembler_option_table.h"
#include "expr/value_text.h"

namespace hd61700 {

namespace {

// --help writes the options' texts from this column on.
constexpr size_t kHelpColumn = 21;

// The message for an option whose value is missing or bad: "--org needs
// WHAT".
std::string Needs(const cli::OptionEntry& entry, std::string_view what) {
  return std::string(cli::NameOf(entry)) + " needs " + std::string(what);
}

// An address or range as written, read once the symbol file is.
std::optional<std::string> Keep(const cli::OptionEntry& entry, const std::string& value,
                                std::vector<std::string>& texts) {
  if (value.empty()) {
    return Needs(entry, entry.valueName == "ADDR" ? "an address" : "a range");
  }
  texts.push_back(value);
  return std::nullopt;
}

// Applies one option to `options`; the message when its value is bad.
std::optional<std::string> ApplyOption(const cli::OptionEntry& entry, const std::string& value,
                                       DisassemblerOptions& options) {
  switch (entry.IdAs<DisassemblerOption>()) {
    case DisassemblerOption::Input:  // an operand, read as a plain argument
      break;
    case DisassemblerOption::Help:
      options.help = true;
      break;
    case DisassemblerOption::Version:
      options.version = true;
      break;
    case DisassemblerOption::Listing:
      options.listing = true;
      break;
    case DisassemblerOption::Word:
      options.wordMode = true;
      break;
    case DisassemblerOption::Raw:
      options.raw = true;
      break;
    case DisassemblerOption::Linear:
      options.linear = true;
      break;
    case DisassemblerOption::NoDataLabels:
      options.dataLabels = false;
      break;
    case DisassemblerOption::Verbose:
      options.verbose = true;
      break;
    case DisassemblerOption::Org: {
      // The image's place: read before any symbol file, so a number.
      if (value.empty()) {
        return Needs(entry, "an address");
      }
      const ValueRead org = ValueReader().Read(value);
      if (!org.value) {
        return std::string(cli::NameOf(entry)) + " " + value + ": " + org.error;
      }
      options.org = org.value;
      break;
    }
    case DisassemblerOption::Data:
      return Keep(entry, value, options.dataRanges);
    case DisassemblerOption::Words:
      return Keep(entry, value, options.wordTables);
    case DisassemblerOption::Entry:
      return Keep(entry, value, options.entries);
    case DisassemblerOption::Symbols:
      if (value.empty()) {
        return Needs(entry, "a file name");
      }
      options.symbolsName = value;
      break;
    case DisassemblerOption::Output:
      if (value.empty()) {
        return Needs(entry, "a file name");
      }
      options.outputName = value;
      break;
    case DisassemblerOption::Program:
      if (value.empty()) {
        return Needs(entry, "a program's number (from 1) or name");
      }
      options.program = value;
      break;
  }
  return std::nullopt;
}

// The message when `argument` cannot be taken.
std::optional<std::string> ApplyArgument(const cli::Argument& argument,
                                         DisassemblerOptions& options) {
  switch (argument.kind) {
    case cli::Argument::Option:
      return ApplyOption(*argument.option, argument.value.value_or(std::string()), options);
    case cli::Argument::Unknown:
      return cli::UnknownOptionText(kDisassemblerOptions, argument.text);
    case cli::Argument::Plain:
      if (!options.inputName.empty()) {
        return "more than one input file given";
      }
      if (argument.text.empty()) {
        return "the input file name is empty";
      }
      options.inputName = argument.text;
      break;
  }
  return std::nullopt;
}

}  // namespace

ParsedArguments ParseDisassemblerArguments(std::span<const std::string_view> arguments) {
  const cli::ArgumentReading reading = cli::ReadArguments(kDisassemblerOptions, arguments);
  if (!reading.error.empty()) {
    return {std::nullopt, reading.error};
  }
  DisassemblerOptions options;
  for (const cli::Argument& argument : reading.arguments) {
    if (std::optional<std::string> error = ApplyArgument(argument, options)) {
      return {std::nullopt, std::move(*error)};
    }
  }
  if (options.inputName.empty() && !options.help && !options.version) {
    return {std::nullopt, "no input file given"};
  }
  return {std::move(options), {}};
}

std::string DisassemblerUsage() {
  // The synopsis a row each: how the input is read, what is code and data,
  // what is written and how.
  using enum DisassemblerOption;
  return cli::FormatSynopsis<DisassemblerOption>("usage: hd61700dis", kDisassemblerOptions,
                                                 {{Org, Word, Raw, Program},
                                                  {Entry, Data, Words},
                                                  {Linear, NoDataLabels, Output, Symbols},
                                                  {Listing, Verbose, Input}}) +
         cli::FormatOptionList(kDisassemblerOptions, kHelpColumn);
}

}  // namespace hd61700
