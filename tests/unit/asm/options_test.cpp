/*
 * Parses command lines and checks both ways a parse can end: an empty result with an exact console
 * message, or an Options value with the settings the line asks for. Words turns one string into
 * the argument list, and ParseCommandLine reads the list and reports to a string stream that is
 * new for each parse. Refusals sit in a table run by a parameterized test, while accepted lines
 * have tests of their own. The tables are also the record of the limits, so a limit tends to
 * appear twice, once just inside and once just outside.
 */
#include "asm/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

// A command line that is refused, and the message it gets.
struct RefusedCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  const char* arguments;
  // The whole console text with its line end; it is compared exactly, so a second message would
  // fail the case too.
  const char* message;
};

class RefusedCommandLines : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLines, PrintTheirMessage) {
  const RefusedCase& c = GetParam();
  const std::vector<std::string_view> arguments = Words(c.arguments);
  std::ostringstream console;
  EXPECT_FALSE(ParseCommandLine(arguments, console).has_value());
  EXPECT_EQ(console.str(), c.message);
}

// The limits are one step past what the later tests accept: the source plus fifteen definitions
// makes sixteen arguments, and a name or value of seventeen characters is one too long. Length
// counts characters and not magnitude, so a value of sixteen zeros and a 1 is refused although it
// equals 1. Duplicates are found when they are not neighbours, as in A, B, A, and also between X=1
// and -D X.
const RefusedCase kRefusedCases[] = {
    {"NoSource", "", "Invalid Source File Name.\n"},
    {"SixteenArguments",
     "prog.asm D1=1 D2=2 D3=3 D4=4 D5=5 D6=6 D7=7 D8=8 D9=9 D10=10 D11=11 D12=12 D13=13 D14=14 "
     "D15=15",
     "Invalid Parameters.\n"},
    {"DefinitionWithoutEquals", "prog.asm /p VALUE", "Invalid Parameters.\n"},
    {"MixedCaseOption", "prog.asm /Ai", "Invalid Parameters.\n"},
    {"ProgramNameMissing", "prog.asm /o", "Invalid /O Parameters.\n"},
    {"ProgramNameIsAnOption", "prog.asm /o /p", "Invalid /O Parameters.\n"},
    {"RelocationWithWordMode", "prog.asm /r /w",
     "Invalid Parameters. /R can not be used with /W.\n"},
    {"SetWithoutDefinition", "prog.asm X=1 /set", "Invalid /SET Parameters.\n"},
    {"NameOfSeventeenCharacters", "prog.asm /set ABCDEFGHIJKLMNOPQ=1", "Invalid /SET name.\n"},
    {"ValueOfSeventeenCharacters", "prog.asm X=00000000000000001", "Invalid /SET name.\n"},
    {"NameEqualsValue", "prog.asm X=X", "Invalid /SET name.\n"},
    {"NameDefinedTwice", "prog.asm A=1 B=2 A=3", "Invalid /SET name.\n"},
    {"IncludeDirectoryMissing", "prog.asm -I", "Invalid Parameters. -I needs a value.\n"},
    {"OutputDirectoryEmpty", "--out-dir= prog.asm",
     "Invalid Parameters. --out-dir needs a value.\n"},
    {"DefinitionClashesWithAClassicOne", "prog.asm X=1 -D X", "Invalid /SET name.\n"},
};

INSTANTIATE_TEST_SUITE_P(Options, RefusedCommandLines, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Accepted command lines and the settings they make.
TEST(CommandLine, LaterFormatWinsAndOptionsTakeEitherCase) {
  // Both /p and /Q choose a format, and /Q comes later, so FormatQl is expected. Options are known
  // in all capitals or all small letters, as /Q and /tab show; the refused /Ai mixes them.
  const std::vector<std::string_view> arguments = Words("prog.asm /KC /N /p /Q /tab /R");
  std::ostringstream console;
  const std::optional<Options> options = ParseCommandLine(arguments, console);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->SourceName, "prog.asm");
  EXPECT_EQ(options->DefaultDialect, Dialect::Kc);
  EXPECT_EQ(options->DefaultLevel, 0);
  EXPECT_EQ(options->Format, OutputFormat::FormatQl);
  EXPECT_TRUE(options->TabListing);
  EXPECT_TRUE(options->RelocationList);
  // /R excludes /W, so word mode has to stay off here.
  EXPECT_FALSE(options->WordMode);
  EXPECT_EQ(console.str(), "");
}

TEST(CommandLine, DefinitionsKeepTheirOrderAndHexValuesBecomeLiterals) {
  // A definition may follow /set or stand alone. The prefixes 0x and 0X both become &H, so 0x10 is
  // stored as &H10, while the decimal value keeps its leading zeros. The third name and its value
  // have sixteen characters each, the longest allowed. A=B=5 is split at its last equals sign,
  // giving the name A=B.
  const std::vector<std::string_view> arguments =
      Words("prog.asm /set N=0x10 /SET M=0X1F ABCDEFGHIJKLMNOP=0000000000000016 A=B=5");
  std::ostringstream console;
  const std::optional<Options> options = ParseCommandLine(arguments, console);
  ASSERT_TRUE(options.has_value());
  // The loop below indexes four elements, so a wrong count has to end the test here.
  ASSERT_EQ(options->Definitions.size(), 4U);
  const std::pair<std::string, std::string> expected[] = {
      {"N", "&H10"}, {"M", "&H1F"}, {"ABCDEFGHIJKLMNOP", "0000000000000016"}, {"A=B", "5"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(options->Definitions[i].name, expected[i].first);
    EXPECT_EQ(options->Definitions[i].value, expected[i].second);
  }
}

TEST(CommandLine, FifteenArgumentsAreAccepted) {
  // The source counts as an argument: one name and fourteen definitions make fifteen.
  const std::vector<std::string_view> arguments = Words(
      "prog.asm D1=1 D2=2 D3=3 D4=4 D5=5 D6=6 D7=7 D8=8 D9=9 D10=10 D11=11 D12=12 D13=13 D14=14");
  std::ostringstream console;
  const std::optional<Options> options = ParseCommandLine(arguments, console);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->Definitions.size(), 14U);
}

TEST(CommandLine, ProgramNameIsTakenAsWritten) {
  // The name keeps its small letters, its length and its extension. Reading goes on after it, so
  // the /w that follows still sets word mode.
  const std::vector<std::string_view> arguments = Words("prog.asm /O LongName9.x /w");
  std::ostringstream console;
  const std::optional<Options> options = ParseCommandLine(arguments, console);
  ASSERT_TRUE(options.has_value());
  EXPECT_TRUE(options->ProgramNameGiven);
  EXPECT_EQ(options->ProgramName, "LongName9.x");
  EXPECT_TRUE(options->WordMode);
}

TEST(CommandLine, ConventionalOptionsStandAnywhere) {
  // -I and -D take their value either joined or as the next argument. An option's value is not
  // mistaken for the source, so prog.asm is found after inc and lib.
  const std::vector<std::string_view> arguments =
      Words("-I inc -Ilib prog.asm -D X /p -DY=2 --bin --out-dir=out -M deps.d -q Z=3");
  std::ostringstream console;
  const std::optional<Options> options = ParseCommandLine(arguments, console);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->Action, Request::Assemble);
  EXPECT_EQ(options->SourceName, "prog.asm");
  EXPECT_EQ(options->IncludeDirectories, (std::vector<std::string>{"inc", "lib"}));
  EXPECT_EQ(options->Format, OutputFormat::FormatPbf);
  EXPECT_TRUE(options->WriteRawImage);
  EXPECT_TRUE(options->Quiet);
  EXPECT_EQ(options->OutputDirectory, "out");
  EXPECT_EQ(options->DependencyFile, "deps.d");
  // The classic definitions come first, then those of -D in their order.
  ASSERT_EQ(options->Definitions.size(), 3U);
  // X was given without a value and gets 1. Z comes last on the line but first in the list.
  const std::pair<std::string, std::string> expected[] = {{"Z", "3"}, {"X", "1"}, {"Y", "2"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(options->Definitions[i].name, expected[i].first);
    EXPECT_EQ(options->Definitions[i].value, expected[i].second);
  }
  EXPECT_EQ(console.str(), "");
}

// -k and --keep-going keep going; -w silences warnings; the classic /w is
// word addressing still.
TEST(CommandLine, KeepGoingAndNoWarnings) {
  // The last row sets both -w and /W, which shows that the two neither replace nor exclude each
  // other.
  const struct {
    const char* line;
    bool keepGoing;
    bool noWarnings;
    bool wordMode;
  } cases[] = {
      {"prog.asm", false, false, false},
      {"-k prog.asm", true, false, false},
      {"prog.asm --keep-going -w", true, true, false},
      {"prog.asm /w", false, false, true},
      {"-w prog.asm /W", false, true, true},
  };
  for (const auto& c : cases) {
    std::ostringstream console;
    const std::optional<Options> options = ParseCommandLine(Words(c.line), console);
    ASSERT_TRUE(options.has_value()) << c.line;
    EXPECT_EQ(options->KeepGoing, c.keepGoing) << c.line;
    EXPECT_EQ(options->NoWarnings, c.noWarnings) << c.line;
    EXPECT_EQ(options->WordMode, c.wordMode) << c.line;
  }
}

TEST(CommandLine, HelpAndVersionWinUnlessTheyAreAValue) {
  // Two of these lines would be refused without the request: -h has no source, and /r with /w is a
  // forbidden pair. After /o the word --help is taken as the program name, so the run still
  // assembles; the table above refuses /p in the same place.
  const struct {
    const char* arguments;
    Request action;
  } cases[] = {
      {"prog.asm /w --help", Request::ShowUsage},
      {"-h", Request::ShowUsage},
      {"--version prog.asm /r /w", Request::ShowVersion},
      {"prog.asm /o --help", Request::Assemble},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::vector<std::string_view> arguments = Words(c.arguments);
    std::ostringstream console;
    const std::optional<Options> options = ParseCommandLine(arguments, console);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->Action, c.action);
  }
}

}  // namespace
}  // namespace hd61700
