#include "source/macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

// Parameters P and Q with the arguments "$1" and "X+1": what a body line
// becomes.
TEST(SubstituteParameters, WholeNamesOutsideQuotesAndMarkedNamesAnywhere) {
  const std::vector<std::string> parameters{"P", "Q"};
  const std::vector<std::string> arguments{"$1", "X+1"};
  const struct {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"\tLD\tP,Q", "\tLD\t$1,X+1"},
      {"\tLD\tPQ,P1", "\tLD\tPQ,P1"},              // whole names only
      {"\tLD\tp,q", "\tLD\tp,q"},                  // in their own case
      {"\tDB\t\"P Q\",'P'", "\tDB\t\"P Q\",'P'"},  // not inside quotes
      {"\tDB\t\"{P}-{Q}\"", "\tDB\t\"$1-X+1\""},   // unless marked
      {"LBL{P}:\tNOP", "LBL$1:\tNOP"},             // marked outside quotes too
      {"\tDB\t\"{R}\"", "\tDB\t\"{R}\""},          // not a parameter: kept
      {"\tDB\t'\"',P", "\tDB\t'\"',$1"},           // a double quote inside single ones
      {"\tJR\t.P", "\tJR\t.P"},                    // a local name's part
      {"\tDB\tY.Q", "\tDB\tY.Q"},                  // a suffix
      {"\tDB\t&HP,&BQ", "\tDB\t&HP,&BQ"},          // literals
      {"#IF P", "#IF $1"},
      {"\tDB\t1P,P", "\tDB\t1P,$1"},  // a run that starts with a digit is no name
      {"\tLD\tP,Q\t; P and Q", "\tLD\t$1,X+1\t; P and Q"},  // the comment stays
      {"\tDB\t\";\",P ; \"Q\"", "\tDB\t\";\",$1 ; \"Q\""},
      {"{P", "{$1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubstituteParameters(c.line, parameters, arguments), c.expanded) << c.line;
  }
}

// Operands split at commas outside quotes and parentheses; an empty item
// stays one.
TEST(SplitMacroOperands, CommasInsideQuotesAndParenthesesStay) {
  const struct {
    const char* operands;
    std::vector<std::string> items;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A,B", {"A", "B"}},
      {"\"a,b\",C", {"\"a,b\"", "C"}},
      {"'a,\"',C", {"'a,\"'", "C"}},
      {"(IX+1),$2(3)", {"(IX+1)", "$2(3)"}},
      {"A,,B", {"A", "", "B"}},
      {"A,", {"A", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitMacroOperands(c.operands), c.items) << c.operands;
  }
}

TEST(ReadParameters, NamesEachOnce) {
  const struct {
    const char* operands;
    ErrorCode error;
    std::vector<std::string> names;
  } cases[] = {
      {"", ErrorCode::Ok, {}},
      {"P1,p1,@Q_", ErrorCode::Ok, {"P1", "p1", "@Q_"}},
      {"P,P", ErrorCode::IllegalOperand, {}},
      {"1P", ErrorCode::IllegalOperand, {}},
      {".P", ErrorCode::IllegalOperand, {}},
      {"P,", ErrorCode::IllegalOperand, {}},
      {"\"P\"", ErrorCode::IllegalOperand, {}},
  };
  for (const auto& c : cases) {
    const ParameterList list = ReadParameters(c.operands);
    EXPECT_EQ(list.error, c.error) << c.operands;
    EXPECT_EQ(list.names, c.names) << c.operands;
  }
}

// A macro may not take the name of a directive, of its own words or of an
// instruction of any dialect, in either case; anything else that passes the
// name check may be one.
TEST(CheckMacroName, RefusesDirectivesAndInstructionsOfEveryDialect) {
  const struct {
    const char* name;
    ErrorCode error;
  } cases[] = {
      {"DELAY", ErrorCode::Ok},
      {"PUSH2", ErrorCode::Ok},
      {"LD", ErrorCode::IllegalMacroName},
      {"ld", ErrorCode::IllegalMacroName},
      {"LDM", ErrorCode::IllegalMacroName},    // KC
      {"OCBL", ErrorCode::IllegalMacroName},   // EU
      {"JPWXY", ErrorCode::IllegalMacroName},  // EU reads only JPW
      {"ORG", ErrorCode::IllegalMacroName},
      {"db", ErrorCode::IllegalMacroName},
      {"MACRO", ErrorCode::IllegalMacroName},
      {"Endm", ErrorCode::IllegalMacroName},
      {".x", ErrorCode::IllegalMacroName},
      {"", ErrorCode::IllegalMacroName},
      {"A234567890123456", ErrorCode::Ok},
      {"A2345678901234567", ErrorCode::IllegalMacroName},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckMacroName(c.name), c.error) << c.name;
  }
}

TEST(QualifyLocalNames, LocalNamesBecomeTheCallersFullNames) {
  EXPECT_EQ(QualifyLocalNames(".loop", "FOLD").text, "FOLD.loop");
  EXPECT_EQ(QualifyLocalNames("(.x+1),X.L,\".y\"", "F").text, "(F.x+1),X.L,\".y\"");
  EXPECT_EQ(QualifyLocalNames(".loop.H", "F").text, "F.loop.H");
  EXPECT_EQ(QualifyLocalNames("$1", "").text, "$1");
  EXPECT_EQ(QualifyLocalNames(".x", "").error, ErrorCode::LocalWithoutScope);
}

// The scope is the macro's name and the expansion's number, cut so that it
// never passes the length of a name.
TEST(ExpansionScope, NameAndNumberWithinSixteenCharacters) {
  EXPECT_EQ(ExpansionScope("DELAY", 1), "DELAY#1");
  EXPECT_EQ(ExpansionScope("A234567890123456", 12), "A234567890123#12");
  EXPECT_EQ(ExpansionScope("A234567890123456", 12).size(), 16u);
}

TEST(MacroTable, FindsNamesInEitherCase) {
  MacroTable table;
  EXPECT_TRUE(table.Empty());
  table.Define(Macro{"Delay", {"N"}, {"\tNOP"}, {0, 3}});
  ASSERT_NE(table.Find("DELAY"), nullptr);
  EXPECT_EQ(table.Find("delay")->name, "Delay");
  EXPECT_EQ(table.Find("DELA"), nullptr);
  table.Clear();
  EXPECT_EQ(table.Find("Delay"), nullptr);
}

}  // namespace
}  // namespace hd61700
