/*
 * Checks how command-line arguments become a DisassemblerOptions value, how bad command lines are
 * reported, and that the usage text keeps up with the option table. Both parsing tests go through
 * one helper, whose result carries either options or an error text. The usage test parses nothing:
 * it walks the option table and searches the usage for the synopsis item of each entry.
 */
#include "disasm/disassembler_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_table.h"
#include "disasm/disassembler_option_table.h"

namespace hd61700 {
namespace {

ParsedArguments Parse(const std::vector<std::string_view>& arguments) {
  return ParseDisassemblerArguments(arguments);
}

TEST(DisassemblerOptions, ReadsEveryOptionInBothSpellings) {
  // Values come both as a separate argument and after an equals sign, and the repeated --data must
  // append in command-line order rather than replace.
  const ParsedArguments parsed = Parse({"--org", "&H7000", "--data=7100-71FF", "--data", "7300",
                                        "-o", "out.asm", "--listing", "--word", "prog.bin"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const DisassemblerOptions& options = *parsed.options;
  EXPECT_EQ(options.inputName, "prog.bin");
  EXPECT_EQ(options.org, 0x7000);
  // Ranges and entries stay text until the symbol file gives their names.
  EXPECT_EQ(options.dataRanges, (std::vector<std::string>{"7100-71FF", "7300"}));
  EXPECT_EQ(options.outputName, "out.asm");
  EXPECT_TRUE(options.listing);
  EXPECT_TRUE(options.wordMode);
  EXPECT_FALSE(Parse({"p.bin"}).options->wordMode);
  // Without &H the number is decimal: 100 gives 100, while &H7000 above gives 0x7000.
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
  // Messages are compared whole. An empty value after the equals sign counts as missing, a missing
  // value is reported even when there is no input file either, and /org is taken as an input name,
  // which makes p.bin the second one.
  const BadCommandLine cases[] = {
      {{}, "no input file given"},
      {{"--org"}, "--org needs an address"},
      {{"--org", "70000", "p.bin"}, "--org 70000: \"70000\" holds a number over 65535"},
      {{"--org", "START", "p.bin"}, "--org START: undefined name \"START\""},
      {{"--entry=", "p.bin"}, "--entry needs an address"},
      {{"--data=", "p.bin"}, "--data needs a range"},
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
