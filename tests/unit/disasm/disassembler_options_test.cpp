#include "disasm/disassembler_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_table.h"
#include "disasm/disassembler_option_table.h"

namespace hd61700 {
namespace {

struct AddressCase {
  std::string text;
  std::optional<uint16_t> value;
};

TEST(DisassemblerOptions, AddressesAreDecimalOrHexadecimalAfterAPrefix) {
  const AddressCase cases[] = {
      {"0", 0},
      {"28672", 0x7000},
      {"65535", 0xFFFF},
      {"65536", std::nullopt},
      {"0x7000", 0x7000},
      {"0X7000", 0x7000},
      {"&H7000", 0x7000},
      {"&hffff", 0xFFFF},
      {"0x10000", std::nullopt},
      {"7000H", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"-1", std::nullopt},
      {"12 ", std::nullopt},
  };
  for (const AddressCase& c : cases) {
    EXPECT_EQ(ParseAddress(c.text), c.value) << c.text;
  }
}

struct RangeCase {
  std::string text;
  bool valid = false;
  uint16_t first = 0;
  uint16_t last = 0;
};

TEST(DisassemblerOptions, DataRangesAreHexadecimalLikeListingAddresses) {
  const RangeCase cases[] = {
      {"7100-71FF", true, 0x7100, 0x71FF},
      {"0x7100-&H71ff", true, 0x7100, 0x71FF},
      {"7100", true, 0x7100, 0x7100},
      {"0-FFFF", true, 0x0000, 0xFFFF},
      {"7200-7100", false},
      {"7100-", false},
      {"-7100", false},
      {"7100-10000", false},
      {"71G0-7200", false},
  };
  for (const RangeCase& c : cases) {
    const std::optional<AddressRange> range = ParseAddressRange(c.text);
    ASSERT_EQ(range.has_value(), c.valid) << c.text;
    if (range) {
      EXPECT_EQ(range->first, c.first) << c.text;
      EXPECT_EQ(range->last, c.last) << c.text;
    }
  }
}

ParsedArguments Parse(const std::vector<std::string_view>& arguments) {
  return ParseDisassemblerArguments(arguments);
}

TEST(DisassemblerOptions, ReadsEveryOptionInBothSpellings) {
  const ParsedArguments parsed = Parse({"--org", "&H7000", "--data=7100-71FF", "--data", "7300",
                                        "-o", "out.asm", "--listing", "--word", "prog.bin"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const DisassemblerOptions& options = *parsed.options;
  EXPECT_EQ(options.inputName, "prog.bin");
  EXPECT_EQ(options.org, 0x7000);
  ASSERT_EQ(options.dataRanges.size(), 2u);
  EXPECT_EQ(options.dataRanges[1].first, 0x7300);
  EXPECT_EQ(options.outputName, "out.asm");
  EXPECT_TRUE(options.listing);
  EXPECT_TRUE(options.wordMode);
  EXPECT_FALSE(Parse({"p.bin"}).options->wordMode);
  EXPECT_EQ(Parse({"--org=100", "p.bin"}).options->org, 100);
  const ParsedArguments chosen = Parse({"--raw", "--program=GAME.EXE", "p.bas"});
  ASSERT_TRUE(chosen.options) << chosen.error;
  EXPECT_TRUE(chosen.options->raw);
  EXPECT_EQ(chosen.options->program, "GAME.EXE");
  EXPECT_FALSE(Parse({"p.bas"}).options->raw);
}

struct BadCommandLine {
  std::vector<std::string_view> arguments;
  std::string error;
};

TEST(DisassemblerOptions, BadCommandLinesSayWhatIsWrong) {
  const BadCommandLine cases[] = {
      {{}, "no input file given"},
      {{"--org"}, "--org needs an address from 0 to 65535 (decimal, 0x or &H)"},
      {{"--org", "70000", "p.bin"}, "--org needs an address from 0 to 65535 (decimal, 0x or &H)"},
      {{"--data", "71FF-7100", "p.bin"},
       "--data needs a range of hexadecimal addresses such as 7100-71FF"},
      {{"p.bin", "-o"}, "-o needs a file name"},
      {{"p.bas", "--program"}, "--program needs a program's number (from 1) or name"},
      {{"/org", "p.bin"}, "more than one input file given"},
      {{"--origin", "p.bin"}, "unknown option --origin"},
      {{"--entyr", "7000", "p.bin"}, "unknown option --entyr (did you mean --entry?)"},
      {{"a.bin", "b.bin"}, "more than one input file given"},
  };
  for (const BadCommandLine& c : cases) {
    const ParsedArguments parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The synopsis at the top of the usage shows every option but -h and
// --version, as the option list below it does.
TEST(DisassemblerOptions, UsageSynopsisShowsEveryOption) {
  const std::string usage = DisassemblerUsage();
  for (const cli::OptionEntry& entry : kDisassemblerOptions) {
    const DisassemblerOption option = entry.IdAs<DisassemblerOption>();
    if (option != DisassemblerOption::Help && option != DisassemblerOption::Version) {
      EXPECT_NE(usage.find(cli::SynopsisItem(entry)), std::string::npos) << entry.help;
    }
  }
}

}  // namespace
}  // namespace hd61700
