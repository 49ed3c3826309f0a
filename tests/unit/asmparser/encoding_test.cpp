/*
 * Checks the bytes an instruction line becomes, from text to machine code, and then the matching
 * and encoding steps alone. The large table goes through AssembleLine with one symbol, HERE, at
 * the line's own address. The Matching tests call MatchStatement through a helper to see what the
 * bytes do not show: the length kept after an error and which operands named an address. The last
 * tests build an Instruction from its index in InstructionTable and encode it without any text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "asmparser/matcher.h"
#include "expr/symbol_table.h"
#include "line_assembler.h"
#include "mc/encoder.h"
#include "mc/encoding_class.h"
#include "mc/instruction_table.h"

namespace hd61700 {
namespace {

// Lines run at address 0x1000, where the symbol HERE points, with LEVEL 1 in
// pass 2 unless the case says otherwise.
struct EncodingCase {
  std::string_view line;
  std::vector<uint8_t> bytes;  // empty when the line fails
  ErrorCode result = ErrorCode::Ok;
  LineSetup setup = {};
};

// Counts run from 2 to 8, so LDM refuses 1 and 9; the short immediates of ADBM and PSR end at 31,
// and byte immediates at 255. When an operand and the jump are both out of range, as in ADBM's
// neighbour SBBM $1,32,3,HERE+300, the operand's error is the one reported.
constexpr ErrorCode RangeOver = ErrorCode::OperandRangeOver;
// A displacement has seven bits of size, so JR reaches at most 127 from its displacement byte:
// HERE+128 is 127 away from 0x1001 and fits, HERE+129 does not.
constexpr ErrorCode JumpOver = ErrorCode::JumpAddressOver;
// With LEVEL 0 a register number is written out, so $31 gives 61 1F, and only the name $SX gets
// the short 01. These setups must be defined before kCases, which copies them when it is
// initialized.
const LineSetup Level0{.level = 0};
// A displacement counts words here. In ADC $1,$31,JR HERE+2 it starts the second word, at 0x1001,
// after a zero fill byte, so the distance is 1. A single JR keeps it in the first word, and HERE+1
// gives 1.
const LineSetup Words{.wordMode = true};

// Bits 5 and 6 of the second byte select the register operand in the family A forms: 0 for $31,
// 0x20 for $30, 0x40 for $0, and 0x60 when its number follows in a third byte. Bit 7 says that a
// jump follows. Displacements are counted from their own byte, with bit 7 as the sign and the size
// below it: in ADC $1,$2,HERE that byte is at 0x1003, the distance is -3, and the result is 0x83.
// JR with a written sign takes the number as the displacement, while JR 5 is a jump to address 5.
const EncodingCase kCases[] = {
    // Family A: short forms by number under LEVEL 1, by name under LEVEL 0.
    {"ADC $1,$2", {0x00, 0x61, 0x02}},
    {"ADC $1,$31", {0x00, 0x01}},
    {"ADC $1,$30", {0x00, 0x21}},
    {"ADC $1,$0", {0x00, 0x41}},
    {"ADC $31,$1", {0x00, 0x7F, 0x01}},
    {"ADC $31,$30", {0x00, 0x3F}},
    {"ADC $1,$31", {0x00, 0x61, 0x1F}, ErrorCode::Ok, Level0},
    {"ADC $1,$SX", {0x00, 0x01}, ErrorCode::Ok, Level0},
    {"ADC $31,$SX", {0x00, 0x1F}},
    {"XRW $2,$3", {0x8F, 0x62, 0x03}},
    {"ADC $1,$2,JR HERE+4", {0x00, 0xE1, 0x02, 0x01}},
    {"ADC $1,$2,HERE", {0x00, 0xE1, 0x02, 0x83}},
    {"ADC $1,$31,JR HERE+3", {0x00, 0x81, 0x01}},
    {"ADC $1,$0,J.HERE", {0x00, 0xC1, 0x82}},
    {"ADC $1,$2,HERE+1", {}, JumpOver},
    // Family A': register indirect.
    {"LD $1,($2)", {0x11, 0x61, 0x02}},
    {"LD $1,($31)", {0x11, 0x01}},
    {"ST $1,($0),HERE", {0x10, 0xC1, 0x82}},
    {"STW $1,($3),HERE+4", {0x90, 0xE1, 0x03, 0x01}},
    // Family B: slots of a shared opcode.
    {"STL $3", {0x12, 0x03}},
    {"ROU $3", {0x18, 0x23}},
    {"PFL $4", {0x14, 0x44}},
    {"BIU $3,HERE+3", {0x18, 0xE3, 0x01}},
    // Family C: special register and register.
    {"PST PE,$1", {0x16, 0x01}},
    {"GST TM,$5", {0x1F, 0x65}},
    {"PSR SY,$4", {0x15, 0x24}},
    {"GRE KY,$2,HERE+3", {0x9F, 0xE2, 0x01}},
    // Family D: register and indexed register.
    {"ST $1,(IX+$2)", {0x20, 0x61, 0x02}},
    {"ST $1,(IZ-$31)", {0x21, 0x81}},
    {"LDD $3,(iz+$30)", {0x2D, 0x23}},
    {"LDW $4,(IX-$0)", {0xA8, 0xC4}},
    {"ST $1,(IX+$SY)", {0x20, 0x21}, ErrorCode::Ok, Level0},
    {"ST $1,(IX+$30)", {0x20, 0x61, 0x1E}, ErrorCode::Ok, Level0},
    // Family D': indexed register and register.
    {"ADC (IX+$31),$4", {0x38, 0x04}},
    {"SBW (IZ-$5),$6", {0xBF, 0xE6, 0x05}},
    // Family E: register and immediate.
    {"LD $5,100", {0x42, 0x05, 0x64}},
    {"LD $5,300", {}, RangeOver},
    {"LD $5,-1", {}, RangeOver},
    {"SBB $2,&H10,HERE+4", {0x4B, 0x82, 0x10, 0x01}},
    {"ADC $1,300,HERE+4", {}, RangeOver},
    {"ADC $1,5,HERE+200", {}, JumpOver},
    // Families F and F': index with an immediate offset.
    {"ST $1,(IZ-5)", {0x61, 0x81, 0x05}},
    {"LD $2,(IX+255)", {0x68, 0x02, 0xFF}},
    {"SB (IZ+7),$3", {0x7F, 0x03, 0x07}},
    // Family G: jumps, calls and returns.
    {"JP &H1234", {0x37, 0x34, 0x12}},
    {"JP Z,&H1234", {0x30, 0x34, 0x12}},
    {"JP NLZ,&H1234", {0x36, 0x34, 0x12}},
    {"CAL NC,&H1234", {0x71, 0x34, 0x12}},
    {"RTN", {0xF7}},
    {"RTN UZ", {0xF3}},
    {"JR HERE+2", {0xB7, 0x01}},
    {"JR HERE", {0xB7, 0x81}},
    {"JR HERE+128", {0xB7, 0x7F}},
    {"JR HERE+129", {}, JumpOver},
    {"JR HERE-126", {0xB7, 0xFF}},
    {"JR HERE-127", {}, JumpOver},
    {"JR 5", {}, JumpOver},
    {"JR +5", {0xB7, 0x05}},
    {"JR -5", {0xB7, 0x85}},
    {"JR +127", {0xB7, 0x7F}},
    {"JR -127", {0xB7, 0xFF}},
    {"JR +128", {}, JumpOver},
    {"JR -128", {}, JumpOver},
    {"JR C,HERE+2", {0xB5, 0x01}},
    {"JR NZ,-3", {0xB4, 0x83}},
    {"JP $5", {0xDE, 0x05}},
    {"JP ($5)", {0xDF, 0x05}},
    // Family H: multi-byte with a count.
    {"LDM $1,$2,4", {0xC2, 0x61, 0x62}},
    {"LDM $1,$31,8", {0xC2, 0x01, 0xE0}},
    {"LDM $1,$31,8", {0xC2, 0x61, 0xFF}, ErrorCode::Ok, Level0},
    {"LDM $1,$2,1", {}, RangeOver},
    {"LDM $1,$2,9", {}, RangeOver},
    {"ADBCM $1,$2,2,HERE+4", {0xC0, 0xE1, 0x22, 0x01}},
    {"ANM $1,$30,3,HERE", {0xCC, 0xA1, 0x40, 0x83}},
    {"ANM $1,$30,9,HERE+300", {}, RangeOver},
    // Family H': multi-byte with a 5-bit immediate.
    {"ADBM $1,7,3", {0xCA, 0x01, 0x47}},
    {"ADBM $1,32,3", {}, RangeOver},
    {"SBBM $1,7,9", {}, RangeOver},
    {"SBBM $1,7,3,HERE+4", {0xCB, 0x81, 0x47, 0x01}},
    {"SBBM $1,32,3,HERE+300", {}, RangeOver},
    // Family I: multi-byte indexed.
    {"LDM $1,(IX+$2),4", {0xE8, 0x61, 0x62}},
    {"STIM $1,(IZ-$31),2", {0xE3, 0x81, 0x20}},
    // Family J: one register with a count.
    {"STLM $1,2", {0xD2, 0x01, 0x20}},
    {"BYUM $4,8", {0xDA, 0x64, 0xE0}},
    {"CMPM $1,1", {}, RangeOver},
    // Families K and L.
    {"PHS $3", {0x26, 0x03}},
    {"SUP $3", {0xDC, 0x03}},
    {"NOP", {0xF8}},
    {"TRP", {0xFF}},
    // Single entries.
    {"ST 5,($SY)", {0x50, 0x20, 0x05}},
    {"ST 5,($30)", {0x50, 0x20, 0x05}},
    {"ST 5,$3", {0x51, 0x03, 0x05}},
    {"ST 300,$3", {}, RangeOver},
    {"STL 7", {0x52, 0x07}},
    {"STL 256", {}, RangeOver},
    {"PPO 9", {0x54, 0x00, 0x09}},
    {"PFL 9", {0x54, 0x40, 0x09}},
    {"PPO 256", {}, RangeOver},
    {"PSR SX,5", {0x55, 0x05}},
    {"PSR SZ,31", {0x55, 0x5F}},
    {"PSR SX,32", {}, RangeOver},
    {"PST PE,&H10", {0x56, 0x00, 0x10}},
    {"PST IE,255", {0x57, 0x20, 0xFF}},
    {"PST IA,256", {}, RangeOver},
    {"BUPS 3", {0x58, 0x03}},
    {"BDNS 3", {0x59, 0x03}},
    {"SUP 3", {0x5C, 0x03}},
    {"SDN 3", {0x5D, 0x03}},
    {"STW &H1234,($SX)", {0xD0, 0x00, 0x34, 0x12}, ErrorCode::Ok, Level0},
    {"STW &H1234,($31)", {}, ErrorCode::IllegalOperand, Level0},
    {"STW &H1234,($31)", {0xD0, 0x00, 0x34, 0x12}},
    {"LDW $2,&H1234", {0xD1, 0x02, 0x34, 0x12}},
    {"PSRM SY,$3,5", {0xD5, 0x23, 0x80}},
    {"PSRM SY,$3,9", {}, RangeOver},
    {"PRE IX,&H1234", {0xD6, 0x00, 0x34, 0x12}},
    {"PRE US,1", {0xD6, 0x60, 0x01, 0x00}},
    {"PRE SS,&HABCD", {0xD7, 0x00, 0xCD, 0xAB}},
    // Word mode: displacements and address high bytes start the second word.
    {"ADC $1,$31,JR HERE+2", {0x00, 0x81, 0x00, 0x01}, ErrorCode::Ok, Words},
    {"BIU $3,HERE+2", {0x18, 0xE3, 0x00, 0x01}, ErrorCode::Ok, Words},
    {"GRE KY,$2,HERE+2", {0x9F, 0xE2, 0x00, 0x01}, ErrorCode::Ok, Words},
    {"JP &H1234", {0x37, 0x34, 0x00, 0x12}, ErrorCode::Ok, Words},
    {"CAL NC,&H1234", {0x71, 0x34, 0x00, 0x12}, ErrorCode::Ok, Words},
    {"ADC $1,$2,HERE+2", {0x00, 0xE1, 0x02, 0x01}, ErrorCode::Ok, Words},
    {"JR HERE+1", {0xB7, 0x01}, ErrorCode::Ok, Words},
    {"LD $5,100", {0x42, 0x05, 0x64, 0x00}, ErrorCode::Ok, Words},
    {"NOP", {0xF8, 0x00}, ErrorCode::Ok, Words},
    // Matching failures.
    {"ADC $SX,$1", {}, ErrorCode::IllegalOperand},
    {"ADC $SX,$SY", {}, ErrorCode::IllegalRegisterNumber},
    {"ADC $1", {}, ErrorCode::IllegalOperand},
    {"ADC $1,$2,$3", {}, ErrorCode::IllegalOperand},
    {"GST KY,$1", {}, ErrorCode::IllegalOperand},
    {"FOO $1", {}, ErrorCode::OperationTypeMismatch},
    {"LDW $2,1", {}, ErrorCode::AssembleAddressOverflow, {.address = 0xFFFD}},
    {"LDW $2,1", {0xD1, 0x02, 0x01, 0x00}, ErrorCode::Ok, {.address = 0xFFFC}},
};

// The same text appears in several rows with different setups, so level and word mode are added to
// tell them apart.
void PrintTo(const EncodingCase& c, std::ostream* os) {
  *os << c.line << (c.setup.level == 0 ? " LEVEL 0" : "") << (c.setup.wordMode ? " words" : "");
}

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// Failing rows expect no bytes, so the last comparison also checks that a refused line leaves
// nothing behind.
TEST_P(EncodingTest, ProducesTheBytes) {
  const EncodingCase& c = GetParam();
  SymbolList symbols;
  // HERE follows the address of the setup, which keeps it at the start of the line when a row
  // moves the line.
  ASSERT_EQ(symbols.InsertSymbol("HERE", c.setup.address, SymbolType::Address), ErrorCode::Ok);
  const LineResult line = AssembleLine(c.line, c.setup, symbols);
  EXPECT_EQ(line.result, c.result);
  EXPECT_EQ(line.bytes, c.bytes);
}

// Lines contain blanks, commas and signs that a test name may not have, so the row number is used.
INSTANTIATE_TEST_SUITE_P(Cases, EncodingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A line matched the way statement processing matches it.
MatchResult Match(std::string_view mnemonic, std::vector<std::string_view> fields,
                  SymbolList& symbols, uint32_t locationCounter = 0x1000) {
  // Dialect AI, LEVEL 1 and pass 2, the same conditions as most rows above. The fields are passed
  // on raw: those after the first keep their leading comma, which the matcher checks.
  const MatchContext context{EvalContext{symbols, Pass::Second}, Dialect::Ai, 1, locationCounter};
  return MatchStatement(InstructionFields{mnemonic, fields, false}, context);
}

TEST(Matching, OverflowKeepsTheChosenFormsLength) {
  SymbolList symbols;
  // The instruction has four bytes, so from 0xFFFC it ends exactly at 0x10000, which is allowed.
  // One address higher it would pass the end.
  const MatchResult fits = Match("LDW", {"$2", ",1"}, symbols, 0xFFFC);
  EXPECT_EQ(fits.error, ErrorCode::Ok);
  EXPECT_EQ(fits.length, 4);
  EXPECT_EQ(fits.instruction.Entry().opcode, 0xD1);

  const MatchResult over = Match("LDW", {"$2", ",1"}, symbols, 0xFFFD);
  EXPECT_EQ(over.error, ErrorCode::AssembleAddressOverflow);
  // The length stays that of the matched form in spite of the error, so a caller can still tell
  // how much room the statement needed.
  EXPECT_EQ(over.length, 4);
}

TEST(Matching, TellsWhichOperandsNamedAnAddress) {
  SymbolList symbols;
  ASSERT_EQ(symbols.InsertSymbol("HERE", 0x1000, SymbolType::Address), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("COUNT", 3, SymbolType::Constant), ErrorCode::Ok);
  // Flags and values are indexed from 0 by operand, so the condition NZ is 0 and the target is 1.
  // Adding 2 to an address symbol still counts as naming an address.
  const MatchResult jump = Match("JP", {"NZ", ",HERE+2"}, symbols);
  EXPECT_EQ(jump.instruction.namesAddress, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(jump.instruction.values[1], 0x1002);
  const MatchResult load = Match("LDW", {"$2", ",COUNT"}, symbols);
  // COUNT is a constant, so its value is used without marking the operand as an address.
  EXPECT_EQ(load.instruction.namesAddress, (std::array<bool, 4>{}));
}

TEST(Matching, OperandsAfterTheFirstNeedTheirComma) {
  SymbolList symbols;
  // A second operand without its comma is refused even though the register itself would fit.
  EXPECT_EQ(Match("LD", {"$1", "$2"}, symbols).error, ErrorCode::IllegalComma);
  // An empty operand ends the list: what follows is not looked at.
  EXPECT_EQ(Match("LD", {"$1", ",$2", ",", "junk"}, symbols).error, ErrorCode::Ok);
}

TEST(Encoding, NopWritesOnlyItsOpcode) {
  // The entry is looked up by name, so the test does not depend on its position in the table.
  const auto nop = std::find_if(InstructionTable.begin(), InstructionTable.end(),
                                [](const InstructionEntry& e) { return e.Mnemonic() == "NOP"; });
  // An Instruction refers to its entry by index, which is the distance from the table's start.
  const Instruction instruction{static_cast<uint16_t>(nop - InstructionTable.begin())};
  const EncodedInstruction encoded = EncodeInstruction(instruction, {});
  EXPECT_EQ(encoded.error, ErrorCode::Ok);
  // The byte array has a fixed size of four, and the places NOP does not use stay zero.
  EXPECT_EQ(encoded.bytes, (std::array<uint8_t, 4>{0xF8, 0, 0, 0}));
}

// Each address field sits where the encoder puts the operand's value.
TEST(AddressFields, PointAtTheEncodedValue) {
  // Goes through the whole table, so a new entry whose class has an address field is covered
  // without a change here.
  for (size_t index = 0; index < InstructionTable.size(); ++index) {
    const InstructionEntry& entry = InstructionTable[index];
    const std::optional<AddressField> field = AddressFieldOf(entry.encodingClass);
    // Encoding classes without an address field give no value and have nothing to compare.
    if (!field) {
      continue;
    }
    // A failure inside the loop would not show which entry it concerns.
    SCOPED_TRACE(std::string(entry.Mnemonic()) + " entry " + std::to_string(index));
    Instruction instruction{static_cast<uint16_t>(index)};
    // The field counts operands from 1, while values starts at 0. The two bytes of the value
    // differ, so a swapped order is noticed.
    instruction.values[field->operand - 1] = 0x7A5B;
    const EncodedInstruction encoded = EncodeInstruction(instruction, {});
    // The low byte comes first, as in JP &H1234, which gives 37 34 12. In word mode that
    // instruction has a zero byte between the two, so the neighbouring positions checked here
    // belong to the default encoding.
    EXPECT_EQ(encoded.bytes[field->byte], 0x5B);
    EXPECT_EQ(encoded.bytes[field->byte + 1], 0x7A);
  }
}

}  // namespace
}  // namespace hd61700
