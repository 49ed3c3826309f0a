/*
 * Exercises a table of command line options: reading arguments by it, formatting its help and
 * refusing malformed tables. The reading tests share one path: Words splits a line, ReadArguments
 * sorts the words by kTried and OwnsNext, and Read flattens the result into one string, so a
 * single comparison checks kind, value and order. The help tests format entries of the same table,
 * so an edit to kTried can change what both groups expect.
 */
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace hd61700::cli {
namespace {

// A table with an option of every kind.
enum class Tried : uint8_t { Input, Keep, Quiet, Include, Out, Trace, Test, Bin };

// The order matters: the list test takes Include and Out by their positions, 3 and 4. The uses
// differ in where a value may stand: Each takes "-Ilib" or "-I lib", Next "--out-dir=x" or
// "--out-dir x", Attached only "--trace=x".
constexpr OptionEntry kTried[] = {
    {Tried::Input, "", "", "INPUT", ValueUse::Operand, "the input"},
    {Tried::Keep, "-k", "--keep-going", "", ValueUse::None, "go on"},
    {Tried::Quiet, "-q", "", "", ValueUse::None, "quiet"},
    {Tried::Include, "-I", "", "DIR", ValueUse::Each, "look in DIR"},
    {Tried::Out, "", "--out-dir", "DIR", ValueUse::Next, "write into DIR;\nmade when missing"},
    {Tried::Trace, "", "--trace", "FILE", ValueUse::Attached, "trace"},
    {Tried::Test, "", "--test", "FILE", ValueUse::List, "run tests"},
    {Tried::Bin, "", "--bin", "", ValueUse::None, "raw image"},
};
static_assert(IsWellFormedTable(kTried));

// "/o" owns the argument after it, as the assembler's classic option does.
bool OwnsNext(std::string_view argument) {
  return argument == "/o";
}

// The arguments read, one word each: "NAME" for an option without a value,
// "NAME=VALUE" for one with, "plain:TEXT", "unknown:TEXT".
std::string Read(const std::vector<std::string_view>& arguments) {
  const ArgumentReading reading = ReadArguments(kTried, arguments, OwnsNext);
  // An error goes first in the text, so an unexpected one breaks the comparison with the listed
  // arguments.
  std::string text = reading.error;
  for (const Argument& argument : reading.arguments) {
    text += text.empty() ? "" : " ";
    switch (argument.kind) {
      case Argument::Option:
        text += std::string(NameOf(*argument.option));
        // No value leaves the bare name, an empty value gives "NAME=".
        text += argument.value ? "=" + *argument.value : "";
        break;
      case Argument::Plain:
        text += "plain:" + argument.text;
        break;
      case Argument::Unknown:
        text += "unknown:" + argument.text;
        break;
    }
  }
  return text;
}

struct ReadCase {
  const char* arguments;
  const char* read;
};

// Letters after one dash are options in turn until one takes a value and with it the rest:
// "-kIinc" is -k, then -I with "inc". The words after --test are plain, but a -k among them is
// still an option.
TEST(ReadArguments, KeepCommandLineOrder) {
  const ReadCase cases[] = {
      {"a -k b --keep-going c", "plain:a -k plain:b -k plain:c"},
      {"-kq a", "-k -q plain:a"},
      {"-I inc a -Ilib --out-dir=out --out-dir x",
       "-I=inc plain:a -I=lib --out-dir=out --out-dir=x"},
      // The value is the next argument, whatever it looks like.
      {"-I -q --out-dir --test", "-I=-q --out-dir=--test"},
      {"-kIinc", "-k -I=inc"},
      {"--test a b -k c", "--test plain:a plain:b -k plain:c"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Read(Words(c.arguments)), c.read) << c.arguments;
  }
}

// A missing value is no error: at the end of the line "--out-dir" gets the empty string, just as
// "--out-dir=" does.
TEST(ReadArguments, MissingAndEmptyValuesAreEmpty) {
  const ReadCase cases[] = {
      {"a -I", "plain:a -I="},
      {"-q --out-dir", "-q --out-dir="},
      {"--out-dir= a", "--out-dir= plain:a"},
      {"-qI", "-q -I="},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Read(Words(c.arguments)), c.read) << c.arguments;
  }
}

TEST(ReadArguments, AnAttachedValueIsTheOnlyOne) {
  const ReadCase cases[] = {
      {"--trace a", "--trace plain:a"},
      {"--trace=t.txt a", "--trace=t.txt plain:a"},
      {"--trace= a", "--trace= plain:a"},
      // As a value of another option it is a word like any other.
      {"--out-dir --trace", "--out-dir=--trace"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Read(Words(c.arguments)), c.read) << c.arguments;
  }
}

// A known option given a value it does not take is unknown as a whole, like "--bin=1". In a group
// only the bad letter is: "-kx" keeps -k and reports "-x".
TEST(ReadArguments, ArgumentsThatAreNoneOfTheTables) {
  const ReadCase cases[] = {
      {"-x --nope --bin=1 --bin= --test=a -1",
       "unknown:-x unknown:--nope unknown:--bin=1 "
       "unknown:--bin= unknown:--test=a unknown:-1"},
      {"-kx", "-k unknown:-x"},
      {"- /w NAME=1", "plain:- plain:/w plain:NAME=1"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Read(Words(c.arguments)), c.read) << c.arguments;
  }
  EXPECT_EQ(Read({"", "a"}), "plain: plain:a");
}

// The first "--" is not reported itself, a later one is plain. As the value of -I it ends nothing,
// so the -q behind it is an option.
TEST(ReadArguments, DoubleDashMakesTheRestPlain) {
  const ReadCase cases[] = {
      {"-k -- -q --trace --bin=1 -- -x",
       "-k plain:-q plain:--trace plain:--bin=1 plain:-- plain:-x"},
      {"-I -- -q", "-I=-- -q"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Read(Words(c.arguments)), c.read) << c.arguments;
  }
}

// An owned word owns nothing itself: in "/o /o -q" the second /o belongs to the first, so -q is an
// option again.
TEST(ReadArguments, AWordOwnsTheNextArgumentUnlessItIsAValue) {
  const ReadCase cases[] = {
      {"a /o -q -k", "plain:a plain:/o plain:-q -k"},
      {"/o /o -q", "plain:/o plain:/o -q"},
      {"/o --trace=x", "plain:/o plain:--trace=x"},
      {"-I /o -q", "-I=/o -q"},
      {"a /o", "plain:a plain:/o"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Read(Words(c.arguments)), c.read) << c.arguments;
  }
}

// A NUL byte cannot come from a command line, but a caller's argument that
// holds one is still read as written.
TEST(ReadArguments, ArgumentsStartingWithNulStayPlain) {
  // Two literals, because "\00" in one would be a single octal escape; the length is given because
  // the constructor would otherwise stop at the NUL.
  const std::string zero(
      "\0"
      "0",
      2);
  EXPECT_EQ(Read({"-I", zero, zero}), "-I=" + zero + " plain:" + zero);
}

TEST(OptionHelp, LabelsShowEachKindOfValue) {
  const std::pair<Tried, const char*> cases[] = {
      {Tried::Input, "INPUT"},          {Tried::Keep, "-k, --keep-going"},
      {Tried::Include, "-I DIR"},       {Tried::Out, "--out-dir DIR"},
      {Tried::Trace, "--trace[=FILE]"}, {Tried::Test, "--test FILE..."},
  };
  for (const auto& [id, label] : cases) {
    EXPECT_EQ(OptionLabel(*FindEntry(kTried, static_cast<uint8_t>(id))), label);
  }
}

// A label shorter than the column is padded to it, a longer one gets two
// spaces; the help's later lines start at the column.
TEST(OptionHelp, ListAlignsTheTextsAtTheColumn) {
  // "  -I DIR" has 8 characters and gets 8 blanks; "  --out-dir DIR" has 15 and gets one.
  EXPECT_EQ(FormatOptionList(std::span(kTried).subspan(3, 2), 16),
            "  -I DIR        look in DIR\n"
            "  --out-dir DIR write into DIR;\n"
            "                made when missing\n");
  // The same 15 characters are past column 10, yet the second line still starts there.
  EXPECT_EQ(FormatOptionList(std::span(kTried).subspan(4, 1), 10),
            "  --out-dir DIR  write into DIR;\n"
            "          made when missing\n");
}

TEST(OptionHelp, SynopsisRowsStartUnderTheFirstOption) {
  // "usage: tool " has 12 characters, hence the 12 blanks. Options stand in brackets, with "..."
  // behind one that may be repeated; the operand stands bare.
  EXPECT_EQ(FormatSynopsis<Tried>("usage: tool", kTried,
                                  {{Tried::Keep, Tried::Include}, {Tried::Out, Tried::Input}}),
            "usage: tool [-k] [-I DIR]...\n"
            "            [--out-dir DIR] INPUT\n");
}

TEST(OptionTable, MalformedTablesAreRefused) {
  // The rules broken, in turn: a name used twice, an id used twice, two letters after one dash, a
  // capital in a long name, a value name without a value, a value without a name, a short name on
  // an Attached option, no name at all, no help text.
  const OptionEntry bad[][2] = {
      {{Tried::Keep, "-k", "", "", ValueUse::None, "a"},
       {Tried::Quiet, "-k", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "", "--k", "", ValueUse::None, "a"},
       {Tried::Keep, "", "--q", "", ValueUse::None, "b"}},
      {{Tried::Keep, "-kq", "", "", ValueUse::None, "a"},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "", "--Keep", "", ValueUse::None, "a"},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "-k", "", "DIR", ValueUse::None, "a"},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "-k", "", "", ValueUse::Next, "a"},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "-t", "--trace", "FILE", ValueUse::Attached, "a"},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "", "", "", ValueUse::None, "a"},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
      {{Tried::Keep, "-k", "", "", ValueUse::None, ""},
       {Tried::Quiet, "-q", "", "", ValueUse::None, "b"}},
  };
  for (const auto& table : bad) {
    EXPECT_FALSE(IsWellFormedTable(table)) << OptionLabel(table[0]);
  }
}

}  // namespace
}  // namespace hd61700::cli
