/*
 * Runs RecognizeOperand over a table of operand texts and checks what it reports for each. A row
 * holds both the input (mnemonic, position, text, dialect, pass and whether a specific register
 * was already named) and the expected outcome. The parameterized test turns the input half into an
 * OperandContext and compares the result with the other half. Each run fills a symbol table of its
 * own, so rows depend neither on one another nor on their order.
 */
#include "asmparser/operand_recognition.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/named_code.h"
#include "mc/operand_kind.h"

namespace hd61700 {
namespace {

// Inputs and expected results share one row. The table fills the fields by position, so a new
// field belongs at the end with a default, or the existing rows would shift.
struct RecognitionCase {
  std::string_view mnemonic;  // upper case, as recognition receives it
  // Counted from 1. The same text can change meaning with it: "Z" is a condition as operand 1 of
  // JP but a symbol in an expression as operand 2.
  int position;
  std::string_view text;
  ErrorCode result;
  // For a register it follows from the evaluated number, not the spelling: with R1 = 3, "$R1+28"
  // is register 31 and expects 0x00B0, just like "$31". A kind is not unique across mnemonics:
  // 0x1500 is expected for SZ under PSRM and for Z under JP.
  uint16_t kind = 0;
  // Sixteen bits wide, so "-5" under JP expects 0xFFFB. Under JR the sign is taken off first,
  // leaving 5 here and Backward in jumpSign.
  uint16_t value = 0;
  // True where the register was written by name: "$sx" and "$31" expect the same kind and value
  // and differ only here.
  bool named = false;
  JumpSign jumpSign = JumpSign::None;
  Dialect dialect = Dialect::Ai;
  // An input, not a result. When set, "$31" gets the general kind 0x0080 instead of 0x00B0, and a
  // second name such as "$SY" is an error.
  bool specificRegisterNamed = false;
  // In the first pass an undefined symbol in an expression is accepted with value 0 and resolved
  // false, as in "(IX+R2)". A register number gets no such grace: "$R2" fails in both passes.
  Pass pass = Pass::Second;
  bool resolved = true;
};

// Short names for the enumerators, so that a row of the table stays readable.
constexpr ErrorCode Ok = ErrorCode::Ok;
constexpr Dialect Eu = Dialect::Eu;
constexpr Dialect DialectAi = Dialect::Ai;
constexpr Pass Pass1 = Pass::First;
// Stands in the last column, resolved.
constexpr bool Unresolved = false;
constexpr JumpSign Forward = JumpSign::Forward;
constexpr JumpSign Backward = JumpSign::Backward;

// R1 = 3 and OFS = 7 are defined; R2, PE, SX and L9 are not.
const RecognitionCase kCases[] = {
    // Main registers by number and by name.
    {"LD", 1, "$5", Ok, 0x0080, 5},
    {"LD", 1, "$31", Ok, 0x00B0, 31},
    {"LD", 1, "$30", Ok, 0x00A0, 30},
    {"LD", 1, "$0", Ok, 0x0090, 0},
    {"LD", 1, "$R1", Ok, 0x0080, 3},
    {"LD", 1, "$R1+28", Ok, 0x00B0, 31},
    {"LD", 2, "$sx", Ok, 0x00B0, 31, true},
    {"LD", 2, "$(Sx)", Ok, 0x00B0, 31, true},
    {"LD", 2, "$SY", Ok, 0x00A0, 30, true},
    {"LD", 2, "$(sz)", Ok, 0x0090, 0, true},
    {"LD", 1, "$32", ErrorCode::IllegalRegisterNumber},
    {"LD", 1, "$-1", ErrorCode::IllegalRegisterNumber},
    {"LD", 1, "$R2", ErrorCode::UndefinedLabel, 0, 0, false, JumpSign::None, DialectAi, false,
     Pass1},
    {"LD", 1, "$R2", ErrorCode::UndefinedLabel},
    // Once a specific register was named: general kinds, and no second name.
    {"LD", 2, "$31", Ok, 0x0080, 31, false, JumpSign::None, DialectAi, true},
    {"LD", 2, "$SY", ErrorCode::IllegalRegisterNumber, 0, 0, false, JumpSign::None, DialectAi,
     true},
    {"LD", 2, "($0)", Ok, 0x0100, 0, false, JumpSign::None, DialectAi, true},
    {"LD", 2, "(IX+$30)", Ok, 0x0280, 30, false, JumpSign::None, DialectAi, true},

    // Register indirect.
    {"LD", 2, "($0)", Ok, 0x0110, 0},
    {"LD", 2, "($5)", Ok, 0x0100, 5},
    {"LD", 2, "($31)", Ok, 0x0130, 31},
    {"LD", 2, "($SY)", Ok, 0x0120, 30, true},
    {"LD", 2, "($(SX))", Ok, 0x0130, 31, true},
    {"LD", 2, "($40)", ErrorCode::IllegalRegisterNumber},

    // Indexed, prefixes compared in the case they are written.
    {"LD", 2, "(IX+$30)", Ok, 0x02A0, 30},
    {"LD", 2, "(iz-$2)", Ok, 0x0580, 2},
    {"LD", 2, "(Ix-$sz)", Ok, 0x0390, 0, true},
    {"LD", 2, "(Iz+$31)", Ok, 0x04B0, 31},
    {"LD", 2, "(IX+5)", Ok, 0x0208, 5},
    {"LD", 2, "(IZ-OFS)", Ok, 0x0508, 7},
    {"LD", 2, "(IX-255)", Ok, 0x0308, 255},
    {"LD", 2, "(IX+256)", ErrorCode::OperandRangeOver},
    {"LD", 2, "(IX+R2)", Ok, 0x0208, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},
    {"LD", 2, "(IX+$32)", ErrorCode::IllegalRegisterNumber},
    {"LD", 2, "(iX+$1)", ErrorCode::IllegalOperand},
    // Other parenthesised texts are expressions.
    {"LD", 2, "(5)", Ok, 0x0008, 5},
    {"LD", 2, "(3+4)", Ok, 0x0008, 7},

    // Special registers: operand 1 of the listed mnemonics only.
    {"PST", 1, "PE", Ok, 0x0600},
    {"PST", 1, "ua", Ok, 0x0900},
    {"GST", 1, "TM", Ok, 0x0C00},
    {"GRE", 1, "KY", Ok, 0x0D00},
    {"PSRM", 1, "SZ", Ok, 0x1500},
    {"LD", 1, "PE", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},
    {"PST", 2, "PE", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},
    {"PST", 1, "CS", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},
    {"PST", 1, "CS", Ok, 0x0800, 0, false, JumpSign::None, Eu},
    {"PRA", 1, "#0", Ok, 0x1300, 0, false, JumpSign::None, Eu},
    {"PRAL", 1, "#2", Ok, 0x1500, 0, false, JumpSign::None, Eu},
    {"PSR", 1, "SX", Ok, 0x0008, 0, false, JumpSign::None, Eu, false, Pass1, Unresolved},
    {"PRA", 1, "SX", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},

    // Conditions: operand 1 of JR, JP, CAL and RTN.
    {"JP", 1, "Z", Ok, 0x1500},
    {"JP", 1, "NLZ", Ok, 0x1B00},
    {"JP", 1, "lnz", Ok, 0x1B00},
    {"CAL", 1, "NC", Ok, 0x1A00},
    {"RTN", 1, "C", Ok, 0x1900},
    {"JR", 1, "UZ", Ok, 0x1700},
    {"LD", 1, "Z", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},
    {"JP", 2, "Z", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},

    // Jump targets and the explicit displacement of JR.
    {"JR", 1, "-5", Ok, 0x0008, 5, false, Backward},
    {"JR", 1, "+5", Ok, 0x0008, 5, false, Forward},
    {"JR", 2, "-3", Ok, 0x0008, 3, false, Backward},
    {"JR", 1, "5", Ok, 0x0008, 5},
    {"JP", 1, "-5", Ok, 0x0008, 0xFFFB},
    {"ADC", 3, "JR OFS", Ok, 0x0008, 7},
    {"ADC", 3, "jr OFS", Ok, 0x0008, 7},
    {"ADC", 3, "J.OFS", Ok, 0x0008, 7},
    {"ADC", 3, "j.R2", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},

    // The EU length operand and register names.
    {"LDL", 2, "L4", Ok, 0x0008, 4, false, JumpSign::None, Eu},
    {"LDL", 3, "l8", Ok, 0x0008, 8, false, JumpSign::None, Eu},
    {"LDL", 3, "L2", Ok, 0x0008, 2, false, JumpSign::None, Eu},
    {"LDL", 3, "L9", Ok, 0x0008, 0, false, JumpSign::None, Eu, false, Pass1, Unresolved},
    {"LDL", 3, "LA", Ok, 0x0008, 0, false, JumpSign::None, Eu, false, Pass1, Unresolved},
    {"LDL", 1, "L4", Ok, 0x0008, 0, false, JumpSign::None, Eu, false, Pass1, Unresolved},
    {"LDL", 2, "L4", Ok, 0x0008, 0, false, JumpSign::None, DialectAi, false, Pass1, Unresolved},
    {"ADC", 2, "#0", Ok, 0x00B0, 31, true, JumpSign::None, Eu},
    {"ADC", 2, "#1", Ok, 0x00A0, 30, true, JumpSign::None, Eu},
    {"ADC", 2, "#2", Ok, 0x0090, 0, true, JumpSign::None, Eu},
    {"ADC", 2, "#3", ErrorCode::IllegalRegisterNumber, 0, 0, false, JumpSign::None, Eu},
    {"ADC", 2, "#00000", ErrorCode::IllegalRegisterNumber, 0, 0, false, JumpSign::None, Eu},
    {"ADC", 2, "#0", ErrorCode::IllegalRegisterNumber, 0, 0, false, JumpSign::None, Eu, true},
    {"LD", 2, "(#1)", Ok, 0x0120, 30, true, JumpSign::None, Eu},
    {"LD", 2, "(IX+#2)", Ok, 0x0290, 0, true, JumpSign::None, Eu},

    {"LD", 1, "", ErrorCode::OperandNotEntry},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecognitionCase. The text it prints identifies a failing row, since the test name carries only
// an index.
void PrintTo(const RecognitionCase& c, std::ostream* os) {
  *os << c.mnemonic << " operand " << c.position << " \"" << c.text << "\" dialect "
      << static_cast<int>(c.dialect);
}

class OperandRecognitionTest : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(OperandRecognitionTest, ClassifiesTheOperand) {
  const RecognitionCase& c = GetParam();
  SymbolList symbols;
  // An assertion rather than an expectation: without R1 and OFS, the rows that use them would fail
  // for a reason unrelated to recognition.
  ASSERT_EQ(symbols.InsertSymbol("R1", 3, SymbolType::Constant), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("OFS", 7, SymbolType::Constant), ErrorCode::Ok);
  EvalContext eval{symbols, c.pass};
  const OperandContext context{PackUpper(c.mnemonic), c.dialect, c.specificRegisterNamed, eval};
  const RecognizedOperand out = RecognizeOperand(c.position, c.text, context);
  EXPECT_EQ(out.error, c.result);
  // Rows that expect an error leave the remaining columns at their defaults, which say nothing
  // about the other members of the result, so only the code is compared for them.
  if (c.result == Ok) {
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.value, c.value);
    EXPECT_EQ(out.named, c.named);
    EXPECT_EQ(out.jumpSign, c.jumpSign);
    EXPECT_EQ(out.resolved, c.resolved);
  }
}

// GoogleTest allows only letters, digits and underscores in these names, which rules out operand
// texts such as "($0)". The index counts from 0, so inserting a row renames all the cases after
// it.
std::string CaseName(const ::testing::TestParamInfo<RecognitionCase>& info) {
  return "Case" + std::to_string(info.index);
}

// ValuesIn takes the whole array, so a row added to kCases runs without further registration.
INSTANTIATE_TEST_SUITE_P(Cases, OperandRecognitionTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace hd61700
