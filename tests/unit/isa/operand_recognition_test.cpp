/*
 * Checks how a single operand's text is classified, without matching or encoding an instruction.
 * Each row of the table gives the text together with the circumstances that change its meaning:
 * mnemonic, operand position, dialect, pass, and whether a specific register was named earlier.
 * The test body sets up a small symbol table, calls the recogniser once and compares the error
 * code and, on success, the kind, value and flags.
 */
#include "isa/operand_recognition.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/assembler_state.h"

namespace hd61700 {
namespace {

// One table row: the input, the expected outcome and the settings it runs under. Rows are filled
// by position, so a row that changes a late field must spell out the ones before it, and a new
// field in the middle would shift the existing rows.
struct RecognitionCase {
  std::string_view mnemonic;  // upper case, as recognition receives it
  int position;
  std::string_view text;
  ErrorCode result;
  // Depends on the register number as well as the form: "$5" gives 0x0080, but "$0", "$30" and
  // "$31" give 0x0090, 0x00A0 and 0x00B0. In the rows, plain expressions give 0x000D when resolved
  // and 0x000E when a label is still undefined in the first pass.
  uint16_t kind = 0;
  uint16_t value = 0;
  // Tells a register written by name from the same one written by number: "$sx" and "$31" share
  // kind 0x00B0 and value 31, but just the first sets this.
  bool named = false;
  // For JR the sign is reported apart from the value: "+5" gives 1 and "-5" gives 2, both with
  // value 5. JP has no such split, so "-5" becomes 65536 - 5 = 0xFFFB.
  uint16_t jumpSign = 0;
  uint16_t dialect = DialectAi;
  // An input that stands for an earlier operand. When it is set, "$31" gets the general kind
  // 0x0080 instead of 0x00B0, and naming "$SY" is refused.
  bool specificRegisterNamed = false;
  uint16_t passNumber = 1;
};

constexpr ErrorCode Ok = ErrorCode::Ok;
constexpr uint16_t Eu = DialectEu;
// Passes count from 0 here. An undefined label in an expression is accepted in this pass, but as a
// register number, as in "$R2", it is an error in both.
constexpr uint16_t Pass1 = 0;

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
    {"LD", 1, "$R2", ErrorCode::UndefinedLabel, 0, 0, false, 0, DialectAi, false, Pass1},
    {"LD", 1, "$R2", ErrorCode::UndefinedLabel},
    // Once a specific register was named: general kinds, and no second name.
    {"LD", 2, "$31", Ok, 0x0080, 31, false, 0, DialectAi, true},
    {"LD", 2, "$SY", ErrorCode::IllegalRegisterNumber, 0, 0, false, 0, DialectAi, true},
    {"LD", 2, "($0)", Ok, 0x0100, 0, false, 0, DialectAi, true},
    {"LD", 2, "(IX+$30)", Ok, 0x0280, 30, false, 0, DialectAi, true},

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
    {"LD", 2, "(IX+5)", Ok, 0x020D, 5},
    {"LD", 2, "(IZ-OFS)", Ok, 0x050D, 7},
    {"LD", 2, "(IX-255)", Ok, 0x030D, 255},
    {"LD", 2, "(IX+256)", ErrorCode::OperandRangeOver},
    {"LD", 2, "(IX+R2)", Ok, 0x020E, 0, false, 0, DialectAi, false, Pass1},
    {"LD", 2, "(IX+$32)", ErrorCode::IllegalRegisterNumber},
    {"LD", 2, "(iX+$1)", ErrorCode::IllegalOperand},
    // Other parenthesised texts are expressions.
    {"LD", 2, "(5)", Ok, 0x000D, 5},
    {"LD", 2, "(3+4)", Ok, 0x000D, 7},

    // Special registers: operand 1 of the listed mnemonics only.
    {"PST", 1, "PE", Ok, 0x0600},
    {"PST", 1, "ua", Ok, 0x0900},
    {"GST", 1, "TM", Ok, 0x0C00},
    {"GRE", 1, "KY", Ok, 0x0D00},
    {"PSRM", 1, "SZ", Ok, 0x1500},
    {"LD", 1, "PE", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},
    {"PST", 2, "PE", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},
    {"PST", 1, "CS", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},
    {"PST", 1, "CS", Ok, 0x0800, 0, false, 0, Eu},
    {"PRA", 1, "#0", Ok, 0x1300, 0, false, 0, Eu},
    {"PRAL", 1, "#2", Ok, 0x1500, 0, false, 0, Eu},
    {"PSR", 1, "SX", Ok, 0x000E, 0, false, 0, Eu, false, Pass1},
    {"PRA", 1, "SX", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},

    // Conditions: operand 1 of JR, JP, CAL and RTN.
    {"JP", 1, "Z", Ok, 0x1500},
    {"JP", 1, "NLZ", Ok, 0x1B00},
    {"JP", 1, "lnz", Ok, 0x1B00},
    {"CAL", 1, "NC", Ok, 0x1A00},
    {"RTN", 1, "C", Ok, 0x1900},
    {"JR", 1, "UZ", Ok, 0x1700},
    {"LD", 1, "Z", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},
    {"JP", 2, "Z", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},

    // Jump targets and the explicit displacement of JR.
    {"JR", 1, "-5", Ok, 0x000D, 5, false, 2},
    {"JR", 1, "+5", Ok, 0x000D, 5, false, 1},
    {"JR", 2, "-3", Ok, 0x000D, 3, false, 2},
    {"JR", 1, "5", Ok, 0x000D, 5},
    {"JP", 1, "-5", Ok, 0x000D, 0xFFFB},
    {"ADC", 3, "JR OFS", Ok, 0x000D, 7},
    {"ADC", 3, "jr OFS", Ok, 0x000D, 7},
    {"ADC", 3, "J.OFS", Ok, 0x000D, 7},
    {"ADC", 3, "j.R2", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},

    // The EU length operand and register names.
    {"LDL", 2, "L4", Ok, 0x000D, 4, false, 0, Eu},
    {"LDL", 3, "l8", Ok, 0x000D, 8, false, 0, Eu},
    {"LDL", 3, "L2", Ok, 0x000D, 2, false, 0, Eu},
    {"LDL", 3, "L9", Ok, 0x000E, 0, false, 0, Eu, false, Pass1},
    {"LDL", 3, "LA", Ok, 0x000E, 0, false, 0, Eu, false, Pass1},
    {"LDL", 1, "L4", Ok, 0x000E, 0, false, 0, Eu, false, Pass1},
    {"LDL", 2, "L4", Ok, 0x000E, 0, false, 0, DialectAi, false, Pass1},
    {"ADC", 2, "#0", Ok, 0x00B0, 31, true, 0, Eu},
    {"ADC", 2, "#1", Ok, 0x00A0, 30, true, 0, Eu},
    {"ADC", 2, "#2", Ok, 0x0090, 0, true, 0, Eu},
    {"ADC", 2, "#3", ErrorCode::IllegalRegisterNumber, 0, 0, false, 0, Eu},
    {"ADC", 2, "#00000", ErrorCode::IllegalRegisterNumber, 0, 0, false, 0, Eu},
    {"ADC", 2, "#0", ErrorCode::IllegalRegisterNumber, 0, 0, false, 0, Eu, true},
    {"LD", 2, "(#1)", Ok, 0x0120, 30, true, 0, Eu},
    {"LD", 2, "(IX+#2)", Ok, 0x0290, 0, true, 0, Eu},

    {"LD", 1, "", ErrorCode::OperandNotEntry},
};

void PrintTo(const RecognitionCase& c, std::ostream* os) {
  *os << c.mnemonic << " operand " << c.position << " \"" << c.text << "\" dialect " << c.dialect;
}

class OperandRecognitionTest : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(OperandRecognitionTest, ClassifiesTheOperand) {
  const RecognitionCase& c = GetParam();
  SymbolList symbols;
  // Row values follow from these two symbols: "$R1+28" is register 3 + 28 = 31, and "(IZ-OFS)" has
  // offset 7.
  symbols.InsertSymbol("R1", 3, Constant);
  symbols.InsertSymbol("OFS", 7, Constant);
  EvalContext eval{symbols, c.passNumber};
  const OperandContext context{c.mnemonic, c.dialect, c.specificRegisterNamed, eval};
  RecognizedOperand out;
  // Must start at 0, since rows without an explicit sign expect it to be still 0 after the call.
  uint16_t jumpSign = 0;
  const ErrorCode result = RecognizeOperand(c.position, c.text, context, out, jumpSign);
  EXPECT_EQ(result, c.result);
  // After a refusal the outputs are not compared, so the kind and value in such rows carry no
  // meaning.
  if (c.result == Ok) {
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.value, c.value);
    EXPECT_EQ(out.named, c.named);
    EXPECT_EQ(jumpSign, c.jumpSign);
  }
}

std::string CaseName(const ::testing::TestParamInfo<RecognitionCase>& info) {
  // GoogleTest needs unique names made of letters, digits and underscores, which texts such as
  // "($0)" are not. The index counts rows from 0, so inserting a row renames those after it.
  return "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Cases, OperandRecognitionTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace hd61700
