/*
 * Checks how EvaluateExpression turns operand text into a 16-bit value or an error code, mostly by
 * tables of expressions with their expected results. The fixture fills a symbol list before each
 * test; CheckAll hands the rows to Check, which evaluates them in pass one or two and looks at the
 * value only after the code has matched. The pass matters for undefined names, which are tolerated
 * in the first and rejected in the second. Names with a dot are tested at the end, with a symbol
 * list of their own and a scope for each row.
 */
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

// A scoped enum does not convert to int by itself; as a number the code can be compared with 0 and
// is readable in a failure message.
int Code(ErrorCode code) {
  return static_cast<int>(code);
}

constexpr uint16_t kUntouched = 0xA5A5;
constexpr Pass kPassOne = Pass::First;
constexpr Pass kPassTwo = Pass::Second;

// Rows leave out `resolved` unless they name an undefined symbol in pass one, the one case here
// where an Ok result is unresolved.
struct Case {
  std::string text;
  ErrorCode code;
  uint16_t value;        // meaningful only when code is Ok
  bool resolved = true;  // meaningful only when code is Ok
};

class Evaluator : public ::testing::Test {
 protected:
  // The values serve particular rows: HFF looks like hex digits but is a name, X has an empty high
  // byte, so X.H is 0, and ZERO gives a zero divisor that is not a literal. ENTRY alone starts as
  // an address.
  void SetUp() override {
    ASSERT_EQ(Code(symbols_.InsertSymbol("A", 0x1234, SymbolType::Constant)), 0);
    ASSERT_EQ(Code(symbols_.InsertSymbol("X", 0x00FF, SymbolType::Constant)), 0);
    ASSERT_EQ(Code(symbols_.InsertSymbol("HFF", 0x00F0, SymbolType::Constant)), 0);
    ASSERT_EQ(Code(symbols_.InsertSymbol("ENTRY", 0x7000, SymbolType::Address)), 0);
    ASSERT_EQ(Code(symbols_.InsertSymbol("ZERO", 0, SymbolType::Constant)), 0);
  }

  // A wrong code ends only this call, so the value of a failed evaluation is not compared and
  // CheckAll still goes on to the next row.
  void Check(const Case& c, Pass pass) {
    SCOPED_TRACE(std::string(pass == kPassOne ? "pass 1" : "pass 2") + ": \"" + c.text + "\"");
    const Evaluation evaluated = EvaluateExpression(c.text, EvalContext{symbols_, pass});
    ASSERT_EQ(Code(evaluated.error.code), Code(c.code));
    if (c.code == ErrorCode::Ok) {
      EXPECT_EQ(evaluated.value.value, c.value);
      EXPECT_EQ(evaluated.value.resolved, c.resolved);
    }
  }

  // Taking the array by reference keeps its length, so tables need no count. Pass two is the
  // default because an undefined name is an error there and cannot slip through as 0.
  template <size_t N>
  void CheckAll(const Case (&cases)[N], Pass pass = kPassTwo) {
    for (const Case& c : cases) {
      Check(c, pass);
    }
  }

  SymbolList symbols_;
};

// Comparisons bind looser than the bit operators, unlike in C: 5&3=1 is (5&3)=1, which gives 1,
// where 5&(3=1) would give 0. Shifts come after addition, so 1+2<<3 is 3<<3 = 24. In 7^2&3 the
// left operator goes first: 5&3 = 1, while & first would give 5.
TEST_F(Evaluator, PrecedenceAndLeftAssociativity) {
  const Case cases[] = {
      {"1+2*3", ErrorCode::Ok, 7},
      {"(1+2)*3", ErrorCode::Ok, 9},
      {"1|2&3", ErrorCode::Ok, 3},  // one level, left to right
      {"6&3|8", ErrorCode::Ok, 10},
      {"7^2&3", ErrorCode::Ok, 1},
      {"5#3", ErrorCode::Ok, 1},
      {"1+2<<3", ErrorCode::Ok, 24},
      {"1<<2+3", ErrorCode::Ok, 32},
      {"1<<2<<3", ErrorCode::Ok, 32},
      {"256>>4>>2", ErrorCode::Ok, 4},
      {"8-2-1", ErrorCode::Ok, 5},
      {"1-2+3", ErrorCode::Ok, 2},
      {"16/4/2", ErrorCode::Ok, 2},
      {"2*3%4", ErrorCode::Ok, 2},
      {"1<2<3", ErrorCode::Ok, 1},
      {"3>2>1", ErrorCode::Ok, 0},
      {"2+3=5", ErrorCode::Ok, 1},
      {"5&3=1", ErrorCode::Ok, 1},
      {"1<<4=16", ErrorCode::Ok, 1},
      {"((2))*(3+(4))", ErrorCode::Ok, 14},
  };
  CheckAll(cases);
}

// The two characters of a comparison may stand in either order, and the result is 1 or 0. C's ==
// and != are no operators here.
TEST_F(Evaluator, ComparisonSpellings) {
  const Case cases[] = {
      {"2=2", ErrorCode::Ok, 1},
      {"2=3", ErrorCode::Ok, 0},
      {"3<>3", ErrorCode::Ok, 0},
      {"3><3", ErrorCode::Ok, 0},
      {"3<>4", ErrorCode::Ok, 1},
      {"3><4", ErrorCode::Ok, 1},
      {"2<3", ErrorCode::Ok, 1},
      {"3<2", ErrorCode::Ok, 0},
      {"3<3", ErrorCode::Ok, 0},
      {"3>2", ErrorCode::Ok, 1},
      {"2>3", ErrorCode::Ok, 0},
      {"3>3", ErrorCode::Ok, 0},
      {"5<=5", ErrorCode::Ok, 1},
      {"5=<5", ErrorCode::Ok, 1},
      {"4=<3", ErrorCode::Ok, 0},
      {"6<=5", ErrorCode::Ok, 0},
      {"4<=5", ErrorCode::Ok, 1},
      {"5>=5", ErrorCode::Ok, 1},
      {"5=>5", ErrorCode::Ok, 1},
      {"4>=5", ErrorCode::Ok, 0},
      {"4=>5", ErrorCode::Ok, 0},
      {"6=>5", ErrorCode::Ok, 1},
      {"1==1", ErrorCode::IllegalOperand, 0},
      {"1!=1", ErrorCode::IllegalOperand, 0},
  };
  CheckAll(cases);
}

// Results keep their low 16 bits: -A is 65536 - 0x1234 = 0xEDCC. The product 65535*65535 is
// 4294836225, too large for a 32-bit int, to which uint16_t operands would be promoted; it has to
// be formed in an unsigned type to give 1 without undefined behaviour.
TEST_F(Evaluator, ArithmeticIsUnsignedAndWraps) {
  const Case cases[] = {
      {"-1", ErrorCode::Ok, 65535},        {"+5", ErrorCode::Ok, 5},
      {"-A", ErrorCode::Ok, 0xEDCC},       {"0-1", ErrorCode::Ok, 65535},
      {"65535+1", ErrorCode::Ok, 0},       {"65535*2", ErrorCode::Ok, 65534},
      {"256*256", ErrorCode::Ok, 0},       {"7/2", ErrorCode::Ok, 3},
      {"7%2", ErrorCode::Ok, 1},           {"&H8000/2", ErrorCode::Ok, 0x4000},
      {"-1/2", ErrorCode::Ok, 0},  // 0-(1/2)
      {"65535/2", ErrorCode::Ok, 32767},   {"65535%10", ErrorCode::Ok, 5},
      {"-1>0", ErrorCode::Ok, 1},          {"&H8000>&H7FFF", ErrorCode::Ok, 1},
      {"-1<1", ErrorCode::Ok, 0},          {"65535*65535", ErrorCode::Ok, 1},
      {"&HFFF8*&HFFFF", ErrorCode::Ok, 8},  // products beyond the range of int
  };
  CheckAll(cases);
}

// C++ leaves a shift by the full width or more undefined, so the count has to be reduced first.
// For 1<<65 it becomes 1 and gives 2; for 1<<65535 it becomes 31, which moves the bit out of the
// low 16 and gives 0.
TEST_F(Evaluator, ShiftCountIsTakenModulo32) {
  const Case cases[] = {
      {"1<<15", ErrorCode::Ok, 32768},       {"1<<16", ErrorCode::Ok, 0},
      {"1<<31", ErrorCode::Ok, 0},           {"1<<32", ErrorCode::Ok, 1},
      {"1<<33", ErrorCode::Ok, 2},           {"1<<65", ErrorCode::Ok, 2},
      {"1<<65535", ErrorCode::Ok, 0},        {"&HFFFF<<8", ErrorCode::Ok, 0xFF00},
      {"32768>>15", ErrorCode::Ok, 1},       {"32768>>16", ErrorCode::Ok, 0},
      {"&H8000>>1", ErrorCode::Ok, 0x4000},  // zeros come in
      {"&HFFFF>>33", ErrorCode::Ok, 0x7FFF},
  };
  CheckAll(cases);
}

// H and U take the high byte, L and D the low byte, and N inverts all 16 bits. A suffix belongs to
// the operand before it, not to the whole expression: A.H+1 is 0x12+1, while (A+&H100).H takes the
// high byte of 0x1334.
TEST_F(Evaluator, Suffixes) {
  const Case cases[] = {
      {"&H1234.H", ErrorCode::Ok, 0x12},       {"&H1234.h", ErrorCode::Ok, 0x12},
      {"&H1234.U", ErrorCode::Ok, 0x12},       {"&H1234.u", ErrorCode::Ok, 0x12},
      {"&H1234.L", ErrorCode::Ok, 0x34},       {"&H1234.l", ErrorCode::Ok, 0x34},
      {"&H1234.D", ErrorCode::Ok, 0x34},       {"&H1234.d", ErrorCode::Ok, 0x34},
      {"0.N", ErrorCode::Ok, 65535},           {"&H1234.n", ErrorCode::Ok, 0xEDCB},
      {"A.H+1", ErrorCode::Ok, 0x13},          {"(A+&H100).H", ErrorCode::Ok, 0x13},
      {"'AB'.H", ErrorCode::Ok, 0x42},         {"5.X", ErrorCode::IllegalOperand, 0},
      {"5.", ErrorCode::IllegalOperand, 0},    {"5.LX", ErrorCode::IllegalOperand, 0},
      {"A.H.L", ErrorCode::IllegalOperand, 0},  // only one suffix is taken
  };
  CheckAll(cases);
}

// Short numbers are read without the parser: they must mean what the
// parser makes of them, on either side of four digits.
TEST_F(Evaluator, PlainDecimalNumbers) {
  const Case cases[] = {
      {"0", ErrorCode::Ok, 0},           {"0042", ErrorCode::Ok, 42},
      {"9999", ErrorCode::Ok, 9999},     {"10000", ErrorCode::Ok, 10000},
      {"0065535", ErrorCode::Ok, 65535}, {"65536", ErrorCode::OperandRangeOver, 0},
  };
  CheckAll(cases);
  CheckAll(cases, kPassOne);
  // The last argument is the one an ORG operand uses to turn named symbols into addresses. A
  // number names no symbol, so even then it must not count as an address.
  const Evaluation number = EvaluateExpression("31", EvalContext{symbols_, kPassOne, true});
  EXPECT_FALSE(number.value.namesAddress);
  EXPECT_TRUE(number.undefinedName.empty());
}

// In !&H100.L the low byte, 0, is taken first and its negation is 1; negating 256 first would give
// 0. The ! covers one operand only, so !0+1 is 1+1 = 2, not !(0+1).
TEST_F(Evaluator, LogicalNotAppliesAfterTheSuffix) {
  const Case cases[] = {
      {"!0", ErrorCode::Ok, 1},
      {"!7", ErrorCode::Ok, 0},
      {"!(1=2)", ErrorCode::Ok, 1},
      {"!&H100.L", ErrorCode::Ok, 1},
      {"!X.H", ErrorCode::Ok, 1},
      {"!X", ErrorCode::Ok, 0},
      {"!0+1", ErrorCode::Ok, 2},
      {"1+!0", ErrorCode::Ok, 2},
      {"!!0", ErrorCode::IllegalOperand, 0},
      {"!", ErrorCode::IllegalOperand, 0},
  };
  CheckAll(cases);
}

// Operators, dots and parentheses inside quotes are characters, not syntax: ')'+'.' is 41+46 and
// must not disturb the count of open parentheses.
TEST_F(Evaluator, QuotedCharactersAreOneToken) {
  const Case cases[] = {
      {"'A'+1", ErrorCode::Ok, 66},
      {"'+'", ErrorCode::Ok, 43},
      {"\"A\"", ErrorCode::Ok, 65},
      {"'AB'", ErrorCode::Ok, 0x4241},
      {"'('", ErrorCode::Ok, 40},
      {"')'+'.'", ErrorCode::Ok, 41 + 46},
      {"1+'<'", ErrorCode::Ok, 61},
      {"'\"'", ErrorCode::Ok, 34},
      {"'A", ErrorCode::IllegalOperand, 0},
      {"'ABC'", ErrorCode::IllegalOperand, 0},
      {"'A'B", ErrorCode::IllegalOperand, 0},
  };
  CheckAll(cases);
}

// After an operand & is the operator, so a literal there needs a second one: A&&HFF is 0x1234 &
// 0xFF = 0x34. A&HFF instead looks up the symbol HFF and gives 0x1234 & 0xF0 = 0x30.
TEST_F(Evaluator, AmpersandStartsALiteralOnlyAtTheStartOfAToken) {
  const Case cases[] = {
      {"A&&HFF", ErrorCode::Ok, 0x34},
      {"A&HFF", ErrorCode::Ok, 0x1234 & 0x00F0},  // HFF is a symbol here
      {"A#&HFF", ErrorCode::Ok, 0x34},
      {"&HFF&A", ErrorCode::Ok, 0x34},
      {"&B11&&H7", ErrorCode::Ok, 3},
      {"A&255", ErrorCode::Ok, 0x34},
  };
  CheckAll(cases);
}

// The codes tell failures apart: an unclosed ( has its own, while a ( directly after an operand,
// as in 5(3), shares CouldNotCalculate with a zero divisor. The 257 digits would be out of range
// too, but the length error wins.
TEST_F(Evaluator, Errors) {
  const std::string digits257(257, '1');
  const Case cases[] = {
      {"", ErrorCode::IllegalOperand, 0},          {"1+", ErrorCode::IllegalOperand, 0},
      {"1+*2", ErrorCode::IllegalOperand, 0},      {"()", ErrorCode::IllegalOperand, 0},
      {"1<", ErrorCode::IllegalOperand, 0},        {"<1", ErrorCode::IllegalOperand, 0},
      {"2*-3", ErrorCode::IllegalOperand, 0},  // a sign only at the very start
      {"(-1)", ErrorCode::IllegalOperand, 0},      {"0<-1", ErrorCode::IllegalOperand, 0},
      {"--1", ErrorCode::IllegalOperand, 0},       {"1A", ErrorCode::IllegalOperand, 0},
      {"A$", ErrorCode::IllegalOperand, 0},        {"$10", ErrorCode::IllegalOperand, 0},
      {"&H", ErrorCode::IllegalOperand, 0},        {"(1+2", ErrorCode::IllegalQuoteOrParen, 0},
      {"((1)", ErrorCode::IllegalQuoteOrParen, 0}, {"5(3)", ErrorCode::CouldNotCalculate, 0},
      {"A(1)", ErrorCode::CouldNotCalculate, 0},   {"(1)(2)", ErrorCode::CouldNotCalculate, 0},
      {"1/0", ErrorCode::CouldNotCalculate, 0},    {"1%0", ErrorCode::CouldNotCalculate, 0},
      {"1/ZERO", ErrorCode::CouldNotCalculate, 0}, {"1/(2-2)", ErrorCode::CouldNotCalculate, 0},
      {"65536", ErrorCode::OperandRangeOver, 0},   {"1+&H10000", ErrorCode::OperandRangeOver, 0},
      {digits257, ErrorCode::OperandTooLong, 0},
  };
  CheckAll(cases);
}

// A number directly after ) is an illegal operand, whereas a ( in the same place, as in (1)(2),
// could not be calculated. A surplus ) is also an illegal operand; only a missing one is reported
// as a parenthesis error.
TEST_F(Evaluator, TrailingTextIsRejected) {
  const Case cases[] = {
      {"(1)2", ErrorCode::IllegalOperand, 0}, {"A.L.H", ErrorCode::IllegalOperand, 0},
      {"'A'B", ErrorCode::IllegalOperand, 0}, {"1)", ErrorCode::IllegalOperand, 0},
      {"(1))", ErrorCode::IllegalOperand, 0},
  };
  CheckAll(cases);
}

// Once an undefined name has been met the result stays unresolved, even where its value cancels
// out. Since the name counts as 0, using it as a divisor fails already in pass one.
TEST_F(Evaluator, UndefinedSymbolCountsAsZeroInPassOne) {
  const Case cases[] = {
      {"LATER+1", ErrorCode::Ok, 1, false},
      {"LATER", ErrorCode::Ok, 0, false},
      {"LATER*0+A", ErrorCode::Ok, 0x1234, false},  // never set back
      {"A+LATER-LATER", ErrorCode::Ok, 0x1234, false},
      {"!LATER", ErrorCode::Ok, 1, false},
      {"A+1", ErrorCode::Ok, 0x1235, true},
      {"later", ErrorCode::Ok, 0, false},
      {"a", ErrorCode::Ok, 0, false},  // names are case-sensitive
      {"10/LATER", ErrorCode::CouldNotCalculate, 0},
      {"10%LATER", ErrorCode::CouldNotCalculate, 0},
      {"(LATER", ErrorCode::IllegalQuoteOrParen, 0},
  };
  CheckAll(cases, kPassOne);
}

// The undefined name is reported only when nothing else fails, so (LATER gives the parenthesis
// error and 10/LATER the division error.
TEST_F(Evaluator, UndefinedSymbolIsAnErrorInPassTwo) {
  const Case cases[] = {
      {"LATER+1", ErrorCode::UndefinedLabel, 0},
      {"LATER", ErrorCode::UndefinedLabel, 0},
      {"LATER*0+A", ErrorCode::UndefinedLabel, 0},
      {"10/LATER", ErrorCode::CouldNotCalculate, 0},  // the error met on the way wins
      {"(LATER", ErrorCode::IllegalQuoteOrParen, 0},
      {"A+1", ErrorCode::Ok, 0x1235},
  };
  CheckAll(cases, kPassTwo);
}

// The mark follows the names, not the value: ENTRY-ENTRY is 0 and still names an address. An
// undefined name does not set it.
TEST_F(Evaluator, AnExpressionNamesAnAddressWhenAnySymbolItNamesIsOne) {
  const struct {
    const char* text;
    bool namesAddress;
  } cases[] = {
      {"A+2", false},      {"ENTRY+2", true}, {"ENTRY-ENTRY", true},
      {"A*0+ENTRY", true}, {"1+2", false},    {"LATER", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Evaluation evaluated = EvaluateExpression(c.text, EvalContext{symbols_, kPassOne});
    ASSERT_EQ(Code(evaluated.error.code), 0);
    EXPECT_EQ(evaluated.value.namesAddress, c.namesAddress);
  }
}

// With the last argument true the evaluation changes the symbol list itself: A and X go in as
// constants and come out as addresses.
TEST_F(Evaluator, OrgOperandTurnsEverySymbolNamedIntoAnAddress) {
  const Evaluation org = EvaluateExpression("A+X", EvalContext{symbols_, kPassOne, true});
  ASSERT_EQ(Code(org.error.code), 0);
  EXPECT_EQ(org.value.value, 0x1234 + 0xFF);
  EXPECT_TRUE(org.value.namesAddress);

  // ENTRY was an address from the start; HFF and ZERO show that symbols the operand does not name
  // keep their type.
  for (const Symbol& symbol : symbols_.Symbols()) {
    const std::string_view name = symbols_.NameOf(symbol);
    SCOPED_TRACE(name);
    const bool named = name == "A" || name == "X" || name == "ENTRY";
    EXPECT_EQ(symbol.type, named ? SymbolType::Address : SymbolType::Constant);
  }

  // The new type lasts: a later evaluation without the ORG argument, in the other pass, still sees
  // A as an address.
  const Evaluation later = EvaluateExpression("A", EvalContext{symbols_, kPassTwo});
  ASSERT_EQ(Code(later.error.code), 0);
  EXPECT_TRUE(later.value.namesAddress);
}

}  // namespace
}  // namespace hd61700

namespace hd61700 {
namespace {

// ".loop" is read in the scope given; "A.loop" from anywhere; a one-letter
// suffix after a name keeps its meaning.
TEST(LocalNames, ReadInTheirScopeOrByFullName) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("A", 0x1234, SymbolType::Constant)), 0);
  // A local symbol is stored under its full name; .loop finds it only when the scope given is A.
  ASSERT_EQ(Code(symbols.InsertSymbol("A.loop", 0x1240, SymbolType::Address)), 0);
  const struct {
    const char* text;
    std::string_view scope;
    ErrorCode code;
    uint16_t value;
  } cases[] = {
      {".loop", "A", ErrorCode::Ok, 0x1240},
      {"A.loop", "", ErrorCode::Ok, 0x1240},
      {".loop.H+A.loop.L", "A", ErrorCode::Ok, 0x52},
      {"A.L", "", ErrorCode::Ok, 0x34},
      {"A.h", "", ErrorCode::Ok, 0x12},
      {"B.loop", "A", ErrorCode::UndefinedLabel, 0},
      {".loop", "B", ErrorCode::UndefinedLabel, 0},
      {".loop", "", ErrorCode::LocalWithoutScope, 0},
      {".1x", "A", ErrorCode::IllegalOperand, 0},
      {".", "A", ErrorCode::IllegalOperand, 0},
      {"1.loop", "A", ErrorCode::IllegalOperand, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Evaluation out =
        EvaluateExpression(c.text, EvalContext{symbols, Pass::Second, false, c.scope});
    // Unlike in Check, a wrong code here leaves the test itself, so the rows after it are not run.
    ASSERT_EQ(Code(out.error.code), Code(c.code));
    if (c.code == ErrorCode::Ok) {
      EXPECT_EQ(out.value.value, c.value);
    }
  }
}

}  // namespace
}  // namespace hd61700
