/*
 * A reader built from a symbol table turns typed text into 16-bit values and address ranges, and
 * answers bad text with a message instead of a value. Reading a range builds on two other steps,
 * splitting the text at its separator and evaluating the operands. The tests are mostly tables run
 * against one small program, and they compare messages word for word, so a change of wording shows
 * up here.
 */
#include "expr/value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

// A program with a routine, a local label in it, a second routine with a
// local label of the same name, and a value.
ValueReader SomeProgram() {
  SymbolList symbols;
  // These are EXPECT checks because the function returns a value, and the ASSERT macros work only
  // in functions returning void.
  EXPECT_EQ(symbols.InsertSymbol("STRREV", 0x7030, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("STRREV.find", 0x7036, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("COPY", 0x7050, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("COPY.loop", 0x7058, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("COPY.only", 0x705A, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("LIMIT", 0x0100, SymbolType::Constant), ErrorCode::Ok);
  // The local table ends with this function, so the reader has to take it over to be usable
  // afterwards.
  return ValueReader(std::move(symbols));
}

// One text with its outcome: either a value and an empty error, or no value and the exact message.
// The scope is the routine the text is read in, and an empty scope stands for none.
struct ValueCase {
  std::string text;
  std::optional<uint16_t> value;
  std::string error;  // when there is no value
  std::string scope = {};
};

// Results are 16 bits wide: -1 becomes 0xFFFF, while a written number over 65535 is refused.
// STRREV.H is the high byte of 0x7030, so 0x70, and LIMIT*2-1 is 0x200 - 1 = 0x1FF. An undefined
// name is quoted alone when it is the whole text and together with the expression otherwise.
TEST(ValueText, ReadsTheSourceLanguagesOperands) {
  const ValueCase cases[] = {
      {"7036", 7036, ""},  // a bare number is decimal
      {"&H1C", 0x1C, ""},
      {"0x1C", 0x1C, ""},
      {"0X1c+1", 0x1D, ""},
      {"&B101", 5, ""},
      {"'A'", 0x41, ""},
      {"STRREV+2", 0x7032, ""},
      {"STRREV.find", 0x7036, ""},
      {".find", 0x7036, "", "STRREV"},
      {"LIMIT*2-1", 0x01FF, ""},
      {"(LIMIT+1)*2", 0x0202, ""},
      {"STRREV.H", 0x70, ""},
      {"-1", 0xFFFF, ""},
      {" &H10 ", 0x10, ""},
      {"0x10x", std::nullopt, "\"0x10x\" is no expression"},
      {"", std::nullopt, "no value given"},
      {"NOWHERE", std::nullopt, "undefined name \"NOWHERE\""},
      {"STRREV+NOWHERE", std::nullopt, "undefined name \"NOWHERE\" in \"STRREV+NOWHERE\""},
      {"FFFF", std::nullopt, "undefined name \"FFFF\" (hexadecimal is written &HFFFF)"},
      {"70FC", std::nullopt, "\"70FC\" is no expression (hexadecimal is written &H70FC)"},
      {"70000", std::nullopt, "\"70000\" holds a number over 65535"},
      {"&H10000", std::nullopt, "\"&H10000\" holds a number over 65535"},
      {"1/0", std::nullopt,
       "\"1/0\" cannot be calculated (a division by zero, or an operand right before \"(\")"},
      {"(1+2", std::nullopt, "\"(1+2\" has an unmatched parenthesis or quote"},
      {"1+", std::nullopt, "\"1+\" is no expression"},
      // A bare local name outside a routine names the full names that fit.
      {".find", std::nullopt, "undefined name \".find\"; did you mean STRREV.find?"},
      {".loop", std::nullopt, "undefined name \".loop\"; did you mean COPY.loop?", "STRREV"},
      {".nowhere", std::nullopt, "undefined name \".nowhere\""},
  };
  const ValueReader program = SomeProgram();
  for (const ValueCase& c : cases) {
    const ValueRead read = program.Read(c.text, c.scope);
    // Value and error are both compared in every case, so a success that still carries a message
    // fails too.
    EXPECT_EQ(read.value, c.value) << c.text;
    EXPECT_EQ(read.error, c.error) << c.text;
  }
}

// With three candidates the message separates the first two by a comma and puts "or" before the
// last, in the order the symbols were inserted.
TEST(ValueText, ABareLocalNameListsEveryRoutineThatHasIt) {
  SymbolList symbols;
  ASSERT_EQ(symbols.InsertSymbol("A.loop", 1, SymbolType::Address), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("B.loop", 2, SymbolType::Address), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("C.loop", 3, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(ValueReader(std::move(symbols)).Read(".loop").error,
            "undefined name \".loop\"; did you mean A.loop, B.loop "
            "or C.loop?");
}

// The expected halves around the separator. A separator of '\0' means no split, and then the first
// part holds the whole text.
struct SplitCase {
  std::string text;
  std::string first;
  char separator;
  std::string second;
};

// Splitting works on the text alone and needs no symbols, so 70FC-70FD is split although neither
// half is a valid number. In STRREV+2-STRREV.find the last operator wins, which leaves STRREV+2 as
// the start.
TEST(ValueText, ARangeSplitsAtItsLastPlusOrMinusBetweenOperands) {
  const SplitCase cases[] = {
      {"&H70FC-&H70FD", "&H70FC", '-', "&H70FD"},
      {"STRREV+4", "STRREV", '+', "4"},
      {"STRREV+2-STRREV.find", "STRREV+2", '-', "STRREV.find"},
      {"STRREV-(LIMIT-1)", "STRREV", '-', "(LIMIT-1)"},
      {"(A+1)", "(A+1)", '\0', ""},
      {"&H7000", "&H7000", '\0', ""},
      {"-5", "-5", '\0', ""},        // a sign, not a separator
      {"A*-5", "A*-5", '\0', ""},    // nor after an operator
      {"1-(-5)", "1", '-', "(-5)"},  // nor inside parentheses
      {"'-'+1", "'-'", '+', "1"},    // nor inside quotes
      {"70FC-70FD", "70FC", '-', "70FD"},
  };
  for (const SplitCase& c : cases) {
    const RangeParts parts = SplitRange(c.text);
    EXPECT_EQ(parts.first, c.first) << c.text;
    EXPECT_EQ(parts.separator, c.separator) << c.text;
    EXPECT_EQ(parts.second, c.second) << c.text;
  }
}

// The flag says whether a lone address is accepted as a range of one. The first address is empty
// when a message is expected instead.
struct RangeCase {
  std::string text;
  bool single;
  std::optional<uint16_t> first;
  uint16_t last = 0;
  std::string error = {};
};

// After a minus comes the last address, included in the range; after a plus comes a count, so
// STRREV+4 ends at 0x7030 + 4 - 1 = 0x7033. &HFFFF+1 still fits because it ends at 0xFFFF, while a
// count of 2 would end at 0x10000.
TEST(ValueText, RangesAreFirstLastOrFirstCount) {
  const RangeCase cases[] = {
      {"&H70FC-&H70FD", false, 0x70FC, 0x70FD},
      {"STRREV+4", false, 0x7030, 0x7033},
      {"STRREV+1", false, 0x7030, 0x7030},
      {"(STRREV+2)+2", false, 0x7032, 0x7033},
      {"STRREV-STRREV.find", false, 0x7030, 0x7036},
      {"&HFFFF+1", false, 0xFFFF, 0xFFFF},
      {"&H7000", true, 0x7000, 0x7000},
      {"&H7000", false, std::nullopt, 0, "\"&H7000\" is no range: write FIRST-LAST or FIRST+COUNT"},
      {"STRREV+0", false, std::nullopt, 0, "the range \"STRREV+0\" counts no bytes"},
      {"&HFFFF+2", false, std::nullopt, 0, "the range wraps past &HFFFF"},
      {"STRREV.find-STRREV", false, std::nullopt, 0, "the range wraps past &HFFFF"},
      {"70FC-70FD", false, std::nullopt, 0,
       "\"70FC-70FD\" is no expression (hexadecimal is written &H70FC-&H70FD)"},
      {"7000+1F", false, std::nullopt, 0,
       "\"7000+1F\" is no expression (hexadecimal is written &H7000+&H1F)"},
      {"&H70FC-70FD", false, std::nullopt, 0,
       "\"70FD\" is no expression (hexadecimal is written &H70FD)"},
      {"STRREV-NOWHERE", false, std::nullopt, 0, "undefined name \"NOWHERE\""},
  };
  const ValueReader program = SomeProgram();
  for (const RangeCase& c : cases) {
    const RangeRead read = program.ReadRange(c.text, c.single);
    // This has to stop the test on a mismatch, since the branch below dereferences both optionals.
    ASSERT_EQ(read.range.has_value(), c.first.has_value()) << c.text << ": " << read.error;
    if (read.range) {
      EXPECT_EQ(read.range->first, *c.first) << c.text;
      EXPECT_EQ(read.range->last, c.last) << c.text;
    } else {
      EXPECT_EQ(read.error, c.error) << c.text;
    }
  }
}

// Full names with a dot are passed over, so 0x7036 gives STRREV even though STRREV.find lies
// exactly there. Below the first routine the scope is empty.
TEST(ValueText, TheScopeOfAnAddressIsTheRoutineAtOrBelowIt) {
  const ValueReader program = SomeProgram();
  EXPECT_EQ(program.ScopeAt(0x7036), "STRREV");  // not the local label there
  EXPECT_EQ(program.ScopeAt(0x7050), "COPY");
  EXPECT_EQ(program.ScopeAt(0x7000), "");  // LIMIT is a value, no routine
}

// The digits are read again as hexadecimal, and a result comes back only if it differs from the
// decimal value and fits in 16 bits. 12345 would be 0x12345, which does not fit.
TEST(ValueText, OnlyABareDecimalNumberHasAHexadecimalReading) {
  EXPECT_EQ(HexReadingOf("7036"), 0x7036);
  EXPECT_EQ(HexReadingOf("10"), 0x10);
  EXPECT_EQ(HexReadingOf("9"), std::nullopt);  // both readings agree
  EXPECT_EQ(HexReadingOf("&H7036"), std::nullopt);
  EXPECT_EQ(HexReadingOf("12345"), std::nullopt);  // past &HFFFF as hexadecimal
  EXPECT_EQ(HexReadingOf("70+1"), std::nullopt);
  // Decimal 7036 is 0x1B7C, so the warning shows both readings of the same digits.
  EXPECT_EQ(HexReadingWarning("7036", 7036, 0x7036, "the image"),
            "7036 is decimal (&H1B7C), outside the image; &H7036 is inside it");
}

}  // namespace
}  // namespace hd61700
