/*
 * Checks how mnemonics of the three dialects are turned into names of the instruction table, and
 * what that does to whole lines. The first table calls TranslateMnemonic directly and compares the
 * name and the warning. The second sends the mnemonic and its operands through AssembleOperands,
 * so a name that translation lets through can still fail in matching or encoding. A last test
 * covers an operand that EU does not take.
 */
#include "asmparser/dialects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "expr/symbol_table.h"
#include "line_assembler.h"
#include "mc/operand_kind.h"

namespace hd61700 {
namespace {

// Short names keep each table row on one line.
constexpr Dialect Ai = Dialect::Ai;
constexpr Dialect Kc = Dialect::Kc;
constexpr Dialect Eu = Dialect::Eu;

// The members from field3Present on have defaults that describe a line with a register as its
// first operand, so a row states only what differs.
struct TranslationCase {
  Dialect dialect;
  std::string_view mnemonic;
  std::string_view expected;  // empty: refused
  bool field3Present = false;
  // The last operand is a count in parentheses, as in ADBW $2,$4,(8), and was split off as an
  // operand of its own.
  bool parenSplit = false;
  bool warning = false;
  std::string_view field1 = "$1";
  bool field1Present = true;
  // Has to be changed together with field1 when the first operand is an immediate or is absent,
  // since the two are passed on separately.
  uint16_t operandKind1 = 0x0080;
};

// Names for the positional flags, so that a row does not end in a run of bare true values.
constexpr bool Three = true;
constexpr bool Paren = true;
constexpr bool Warn = true;

// Some names take two steps. LDMW first becomes LDDW and then, with a count suffix, LDDM; in EU,
// OCBL goes by way of STL to STLM. LDM and ADC have no W to turn into M, so a count suffix makes
// them fail. JPW depends on its operand: a register, with or without parentheses, gives JP, while
// an address leaves the name as it is.
const TranslationCase kTranslations[] = {
    // LDM and STM with two operands are the KC names of LDD and STD.
    {Ai, "LDM", "LDD", false, false, Warn},
    {Ai, "ldm", "LDD", false, false, Warn},
    {Ai, "STM", "STD", false, false, Warn},
    {Ai, "LDMW", "LDDW"},
    {Ai, "STMW", "STDW"},
    {Kc, "LDM", "LDD", false, false, Warn},
    {Ai, "LDM", "LDM", Three},
    {Kc, "STM", "STM", Three},
    // Count suffixes turn W into M; LDMW and STMW reach LDDM and STDM.
    {Ai, "LDMW", "LDDM", Three, Paren},
    {Kc, "STMW", "STDM", Three, Paren},
    {Ai, "LDM", "", Three, Paren},
    {Ai, "ADBW", "ADBM", Three, Paren},
    {Kc, "adbw", "ADBM", Three, Paren},
    {Ai, "ADC", "", Three, Paren},
    {Ai, "adc", "ADC"},
    {Ai, "", ""},
    // EU names.
    {Eu, "OCB", "STL"},
    {Eu, "OCBW", "STLW"},
    {Eu, "OCBL", "STLM"},
    {Eu, "ICB", "LDL"},
    {Eu, "ICBL", "LDLM"},
    {Eu, "PCBW", "PPOW"},
    {Eu, "PCBL", "PPOM"},
    {Eu, "PRA", "PSR"},
    {Eu, "PRAW", "PSRW"},
    {Eu, "PRAL", "PSRM"},
    {Eu, "GRA", "GSR"},
    {Eu, "GRAW", "GSRW"},
    {Eu, "GRAL", "GSRM"},
    {Eu, "BUP", "BUPS", false, false, false, "3", true, OperandKind::Immediate},
    {Eu, "BDN", "BDNS", false, false, false, "X", true, OperandKind::Immediate},
    {Eu, "BUP", "BUP", false, false, false, "", false, 0},
    {Eu, "JPW", "JP", false, false, false, "$5"},
    {Eu, "JPW", "JP", false, false, false, "($5)"},
    {Eu, "JPW", "JPW", false, false, false, "&H1234", true, OperandKind::Immediate},
    {Eu, "JPW", "", false, false, false, "", false, 0},
    // A final L stands for the M form, except in CAL, PFL, GFL and GFLW.
    {Eu, "STL", "STM"},
    {Eu, "LDL", "LDM"},
    {Eu, "ADBL", "ADBM"},
    {Eu, "LDIL", "LDIM"},
    {Eu, "STLL", "STLM"},
    {Eu, "CAL", "CAL"},
    {Eu, "PFL", "PFL"},
    {Eu, "GFL", "GFL"},
    {Eu, "GFLW", "GFLW"},
    // No M mnemonics in EU; a count suffix is not translated there.
    {Eu, "LDM", "", Three},
    {Eu, "ADBM", ""},
    {Eu, "ADBW", "ADBW", Three, Paren},
    {Eu, "ADC", "", Three, Paren},
    {Eu, "ADC", "ADC"},
};

// The tests are named by number only, so a failure needs the dialect and mnemonic to point to its
// row.
void PrintTo(const TranslationCase& c, std::ostream* os) {
  *os << "dialect " << static_cast<int>(c.dialect) << " " << c.mnemonic;
}

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, GivesTheLookupName) {
  const TranslationCase& c = GetParam();
  // The members are filled by position, and their order is not that of TranslationCase. Several
  // are plain flags, so a swapped pair would still compile.
  const MnemonicInput input{c.mnemonic,   c.field1Present, c.field1, c.field3Present,
                            c.parenSplit, c.operandKind1,  c.dialect};
  const TranslatedMnemonic translated = TranslateMnemonic(input);
  const std::optional<std::string>& name = translated.name;
  const bool warning = translated.kcForm;
  if (c.expected.empty()) {
    EXPECT_FALSE(name.has_value());
  } else {
    // The next line reads the optional, which must not be done when it is empty.
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, c.expected);
  }
  // The warning concerns the KC forms and is not compared for EU rows.
  if (c.dialect != Eu) {
    EXPECT_EQ(warning, c.warning);
  }
}

// Mnemonics repeat between rows and one is empty, so the row number is what makes a valid, unique
// test name.
INSTANTIATE_TEST_SUITE_P(Cases, TranslationTest, ::testing::ValuesIn(kTranslations),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Whole lines through recognition, matching and encoding.
struct DialectLineCase {
  Dialect dialect;
  std::string_view mnemonic;
  std::vector<std::string> operands;
  bool parenSplit;
  ErrorCode result;
  // Empty for a line that fails.
  std::vector<uint8_t> bytes;
  bool warning = false;
};

// In the forms with a count, the last byte holds the count less one in its top three bits and a
// register below: for ADBW $2,$4,(8) that is 7 * 32 + 4 = 0xE4. EU writes the count as L4 and gets
// the same bytes as the 4 of AI. EU JPW with an address passes translation unchanged and fails
// afterwards, because no instruction has that name.
const DialectLineCase kLines[] = {
    {Ai, "LDM", {"$1", "(IX+$2)"}, false, ErrorCode::Ok, {0x2C, 0x61, 0x02}, Warn},
    {Ai, "LDM", {"$1", "(IX+$2)", "4"}, false, ErrorCode::Ok, {0xE8, 0x61, 0x62}},
    {Ai, "LDMW", {"$1", "(IX+$2)"}, false, ErrorCode::Ok, {0xAC, 0x61, 0x02}},
    {Kc, "LDM", {"$1", "(IX+$2)"}, false, ErrorCode::Ok, {0x2C, 0x61, 0x02}, Warn},
    {Ai, "ADBW", {"$2", "$4", "(8)"}, true, ErrorCode::Ok, {0xC8, 0x62, 0xE4}},
    {Kc, "LDMW", {"$1", "(IX+$2)", "(3)"}, true, ErrorCode::Ok, {0xEC, 0x61, 0x42}},
    {Ai, "LDM", {"$1", "(IX+$2)", "(3)"}, true, ErrorCode::OperationTypeMismatch, {}},
    {Ai, "ADC", {"$1", "$2", "(3)"}, true, ErrorCode::OperationTypeMismatch, {}},
    {Ai, "ADCW", {"$1", "$2", "(3)"}, true, ErrorCode::OperationTypeMismatch, {}},
    {Eu, "OCB", {"$1"}, false, ErrorCode::Ok, {0x12, 0x01}},
    {Eu, "LDL", {"$1", "(IX+$2)", "L4"}, false, ErrorCode::Ok, {0xE8, 0x61, 0x62}},
    {Eu, "LDM", {"$1", "(IX+$2)", "4"}, false, ErrorCode::OperationTypeMismatch, {}},
    {Eu, "PRA", {"SX", "$3"}, false, ErrorCode::Ok, {0x15, 0x03}},
    {Eu, "PRA", {"#1", "$3"}, false, ErrorCode::Ok, {0x15, 0x23}},
    {Eu, "BUP", {"3"}, false, ErrorCode::Ok, {0x58, 0x03}},
    {Eu, "BUP", {}, false, ErrorCode::Ok, {0xD8}},
    {Eu, "JPW", {"$5"}, false, ErrorCode::Ok, {0xDE, 0x05}},
    {Eu, "JPW", {"($5)"}, false, ErrorCode::Ok, {0xDF, 0x05}},
    {Eu, "JPW", {"&H1234"}, false, ErrorCode::OperationTypeMismatch, {}},
    {Eu, "CAL", {"&H1234"}, false, ErrorCode::Ok, {0x77, 0x34, 0x12}},
    // Read as ADBW with the jump target 8, out of reach from 0x1000.
    {Eu, "ADBW", {"$2", "$4", "(8)"}, true, ErrorCode::JumpAddressOver, {}},
};

void PrintTo(const DialectLineCase& c, std::ostream* os) {
  *os << "dialect " << static_cast<int>(c.dialect) << " " << c.mnemonic;
}

class DialectLineTest : public ::testing::TestWithParam<DialectLineCase> {};

TEST_P(DialectLineTest, AssemblesTheLine) {
  const DialectLineCase& c = GetParam();
  // The operands are registers and numbers, so no symbol has to be defined.
  SymbolList symbols;
  LineSetup setup;
  setup.dialect = c.dialect;
  // The operands arrive already split, so the setup has to say that the last one was a count
  // suffix.
  setup.parenSplit = c.parenSplit;
  const LineResult line = AssembleOperands(c.mnemonic, c.operands, setup, symbols);
  EXPECT_EQ(line.result, c.result);
  EXPECT_EQ(line.bytes, c.bytes);
  // The warning is compared only for lines that assemble.
  if (c.result == ErrorCode::Ok) {
    EXPECT_EQ(line.kcFormWarning, c.warning);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DialectLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Dialects, PsrTakesNoSpecialRegisterInEu) {
  SymbolList symbols;
  LineSetup setup;
  // EU reaches special registers through PRA, as the table above shows. Under the name PSR, SX is
  // read as a symbol, and no form fits.
  setup.dialect = Eu;
  setup.pass = Pass::First;  // SX is then an undefined symbol, not an error yet
  EXPECT_EQ(AssembleLine("PSR SX,$3", setup, symbols).result, ErrorCode::IllegalOperand);
}

}  // namespace
}  // namespace hd61700
