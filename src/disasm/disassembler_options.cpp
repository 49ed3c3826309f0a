#include "disasm/disassembler_options.h"

#include <charconv>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr uint32_t kMaxAddress = 0xFFFF;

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

// The value of an option written "--name VALUE" or "--name=VALUE".
struct OptionValue {
  bool matched = false;
  std::optional<std::string_view> value;
};

class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  ParsedArguments Read() {
    DisassemblerOptions options;
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_++];
      if (!ReadOne(argument, options)) {
        return {std::nullopt, error_};
      }
    }
    if (options.inputName.empty() && !options.help && !options.version) {
      return {std::nullopt, "no input file given"};
    }
    return {options, {}};
  }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  OptionValue ValueOf(std::string_view argument, std::string_view name) {
    if (argument == name) {
      if (next_ >= arguments_.size()) {
        return {true, std::nullopt};
      }
      return {true, arguments_[next_++]};
    }
    if (name.starts_with("--") && argument.starts_with(name) && argument.size() > name.size() &&
        argument[name.size()] == '=') {
      return {true, argument.substr(name.size() + 1)};
    }
    return {};
  }

  bool ReadOne(std::string_view argument, DisassemblerOptions& options) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return true;
    }
    if (argument == "--version") {
      options.version = true;
      return true;
    }
    if (argument == "--listing") {
      options.listing = true;
      return true;
    }
    if (argument == "--word") {
      options.wordMode = true;
      return true;
    }
    if (argument == "--raw") {
      options.raw = true;
      return true;
    }
    if (argument == "--linear") {
      options.linear = true;
      return true;
    }
    if (argument == "--no-data-labels") {
      options.dataLabels = false;
      return true;
    }
    if (argument == "-v" || argument == "--verbose") {
      options.verbose = true;
      return true;
    }
    if (const OptionValue org = ValueOf(argument, "--org"); org.matched) {
      options.org = org.value ? ParseAddress(*org.value) : std::nullopt;
      return options.org || Fail("--org needs an address from 0 to 65535 (decimal, 0x or &H)");
    }
    if (const OptionValue data = ValueOf(argument, "--data"); data.matched) {
      const std::optional<AddressRange> range =
          data.value ? ParseAddressRange(*data.value) : std::nullopt;
      if (!range) {
        return Fail("--data needs a range of hexadecimal addresses such as 7100-71FF");
      }
      options.dataRanges.push_back(*range);
      return true;
    }
    if (const OptionValue words = ValueOf(argument, "--words"); words.matched) {
      const std::optional<AddressRange> range =
          words.value ? ParseAddressRange(*words.value) : std::nullopt;
      if (!range) {
        return Fail("--words needs a range of hexadecimal addresses such as 7100-711F");
      }
      options.wordTables.push_back(*range);
      return true;
    }
    if (const OptionValue entry = ValueOf(argument, "--entry"); entry.matched) {
      const std::optional<uint16_t> address =
          entry.value ? ParseHexAddress(*entry.value) : std::nullopt;
      if (!address) {
        return Fail("--entry needs a hexadecimal address such as 7000");
      }
      options.entries.push_back(*address);
      return true;
    }
    if (const OptionValue symbols = ValueOf(argument, "--symbols"); symbols.matched) {
      if (!symbols.value || symbols.value->empty()) {
        return Fail("--symbols needs a file name");
      }
      options.symbolsName = std::string(*symbols.value);
      return true;
    }
    if (const OptionValue program = ValueOf(argument, "--program"); program.matched) {
      if (!program.value || program.value->empty()) {
        return Fail("--program needs a program's number (from 1) or name");
      }
      options.program = std::string(*program.value);
      return true;
    }
    if (const OptionValue output = ValueOf(argument, "-o"); output.matched) {
      if (!output.value || output.value->empty()) {
        return Fail("-o needs a file name");
      }
      options.outputName = std::string(*output.value);
      return true;
    }
    if (argument.size() > 1 && argument.starts_with('-')) {
      return Fail("unknown option " + std::string(argument));
    }
    if (!options.inputName.empty()) {
      return Fail("more than one input file given");
    }
    options.inputName = std::string(argument);
    return !options.inputName.empty() || Fail("the input file name is empty");
  }

  std::span<const std::string_view> arguments_;
  size_t next_ = 0;
  std::string error_;
};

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
  return ArgumentReader(arguments).Read();
}

std::string_view DisassemblerUsage() {
  return "usage: hd61700dis [--org ADDR] [--word] [--raw] [--program N|NAME]\n"
         "                  [--entry ADDR]... [--data FIRST-LAST]... [--words FIRST-LAST]...\n"
         "                  [--linear] [--no-data-labels] [-o FILE] [--symbols FILE]\n"
         "                  [--listing] [-v] INPUT\n"
         "  INPUT              a loader file (.bas, .pbf, .ql, .pas) or a raw binary\n"
         "  --org ADDR         load address of a raw binary or a .pas block (default 0);\n"
         "                     decimal, or hexadecimal after 0x or &H\n"
         "  --raw              read INPUT as a raw binary, whatever its name and content\n"
         "  --program N|NAME   the program to disassemble from a loader file holding\n"
         "                     several, by number (from 1) or name (default: the first)\n"
         "  --word             addresses, --org's too, count 16-bit words (programs\n"
         "                     assembled with /w); a loader header that counts words\n"
         "                     is read so without it\n"
         "  --entry ADDR       a hexadecimal address where code starts (repeatable)\n"
         "  --data FIRST-LAST  hexadecimal addresses to write as DB (repeatable)\n"
         "  --words FIRST-LAST a table of 16-bit addresses, written as DW with labels;\n"
         "                     the addresses it holds are code unless --data names them\n"
         "  --linear           decode every byte in turn instead of following the code\n"
         "  --no-data-labels   keep the addresses that LDW, PRE and the like load as numbers\n"
         "  --symbols FILE     names, code and data ranges and entry points from a\n"
         "                     symbol file (as hd61700asm --symbols writes it)\n"
         "  -o FILE            write the source to FILE instead of standard output\n"
         "  --listing          show the assembler's listing columns instead of comments\n"
         "  -v, --verbose      say on standard error what was found as code and as data\n"
         "  -h, --help         show this text\n"
         "  --version          show the name and revision\n";
}

}  // namespace hd61700
