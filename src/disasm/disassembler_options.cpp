#include "disasm/disassembler_options.h"

#include <charconv>

#include "cli/option_table.h"
#include "common/text_util.h"
#include "disasm/disassembler_option_table.h"

namespace hd61700 {

namespace {

constexpr uint32_t kMaxAddress = 0xFFFF;

// --help writes the options' texts from this column on.
constexpr size_t kHelpColumn = 21;

std::optional<uint16_t> ParseNumber(std::string_view text, int base) {
  if (text.empty()) {
    return std::nullopt;
  }
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc() || stop != end || value > kMaxAddress) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

// The text after a hexadecimal prefix, or nothing when there is none.
std::optional<std::string_view> AfterHexPrefix(std::string_view text) {
  const std::string upper = CopyUpper(text.substr(0, 2));
  if (upper == "0X" || upper == "&H") {
    return text.substr(2);
  }
  return std::nullopt;
}

std::optional<uint16_t> ParseHexBound(std::string_view text) {
  return ParseNumber(AfterHexPrefix(text).value_or(text), 16);
}

// The message for an option whose value is missing or bad: "--org needs
// WHAT".
std::string Needs(const cli::OptionEntry& entry, std::string_view what) {
  return std::string(cli::NameOf(entry)) + " needs " + std::string(what);
}

// Takes the range `value` names into `ranges`; the message when it names
// none.
std::optional<std::string> AddRange(const cli::OptionEntry& entry, std::string_view value,
                                    std::vector<AddressRange>& ranges, std::string_view example) {
  const std::optional<AddressRange> range = ParseAddressRange(value);
  if (!range) {
    return Needs(entry, "a range of hexadecimal addresses such as " + std::string(example));
  }
  ranges.push_back(*range);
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
    case DisassemblerOption::Org:
      options.org = ParseAddress(value);
      if (!options.org) {
        return Needs(entry, "an address from 0 to 65535 (decimal, 0x or &H)");
      }
      break;
    case DisassemblerOption::Data:
      return AddRange(entry, value, options.dataRanges, "7100-71FF");
    case DisassemblerOption::Words:
      return AddRange(entry, value, options.wordTables, "7100-711F");
    case DisassemblerOption::Entry: {
      const std::optional<uint16_t> address = ParseHexAddress(value);
      if (!address) {
        return Needs(entry, "a hexadecimal address such as 7000");
      }
      options.entries.push_back(*address);
      break;
    }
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

std::optional<uint16_t> ParseAddress(std::string_view text) {
  const std::optional<std::string_view> hex = AfterHexPrefix(text);
  return hex ? ParseNumber(*hex, 16) : ParseNumber(text, 10);
}

std::optional<uint16_t> ParseHexAddress(std::string_view text) {
  return ParseHexBound(text);
}

std::optional<AddressRange> ParseAddressRange(std::string_view text) {
  const size_t dash = text.find('-');
  const std::optional<uint16_t> first = ParseHexBound(text.substr(0, dash));
  const std::optional<uint16_t> last =
      dash == std::string_view::npos ? first : ParseHexBound(text.substr(dash + 1));
  if (!first || !last || *last < *first) {
    return std::nullopt;
  }
  return AddressRange{*first, *last};
}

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
