#include "disasm/disassembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hd61700 {
namespace {

// These tests are about decoding every byte in turn.
const DisassemblyRequest kLinear{.linear = true};

constexpr uint16_t kOrigin = 0x1000;

struct LineCase {
  std::vector<uint8_t> bytes;  // placed at kOrigin
  std::string text;            // mnemonic and operands of the first line
  LineContent content = LineContent::Instruction;
  bool wordMode = false;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.text;
}

class FirstLine : public testing::TestWithParam<LineCase> {};

TEST_P(FirstLine, IsWrittenAsTheFormTheBytesCameFrom) {
  const LineCase& c = GetParam();
  const ProgramImage image{kOrigin, c.bytes, std::nullopt, c.wordMode};
  const Disassembly disassembly = DisassembleImage(image, kLinear);
  ASSERT_FALSE(disassembly.lines.empty());
  const DisassembledLine& line = disassembly.lines.front();
  EXPECT_EQ(line.mnemonic + (line.operands.empty() ? "" : " " + line.operands), c.text);
  EXPECT_EQ(line.content, c.content);
}

// The texts follow the instruction table's forms: SX, SY and SZ are named
// where the form reaches its register through them, register numbers
// elsewhere; relative jumps reach from the last byte E of the instruction.
INSTANTIATE_TEST_SUITE_P(
    Forms, FirstLine,
    testing::Values(
        LineCase{{0x00, 0x61, 0x02}, "ADC $1,$2"}, LineCase{{0x00, 0x01}, "ADC $1,$SX"},
        LineCase{{0x00, 0x7F, 0x01}, "ADC $31,$1"}, LineCase{{0x00, 0x3F}, "ADC $31,$SY"},
        LineCase{{0x89, 0x44}, "SBW $4,$SZ"}, LineCase{{0x00, 0x61, 0x1F}, "ADC $1,$31"},
        LineCase{{0x42, 0x05, 0x64}, "LD $5,&H64"}, LineCase{{0x20, 0x61, 0x02}, "ST $1,(IX+$2)"},
        LineCase{{0x61, 0x81, 0x05}, "ST $1,(IZ-5)"}, LineCase{{0x38, 0x04}, "ADC (IX+$SX),$4"},
        LineCase{{0x29, 0x83}, "LD $3,(IZ-$SX)"}, LineCase{{0x11, 0x60, 0x02}, "LD $0,($2)"},
        LineCase{{0x10, 0x04}, "ST $4,($SX)"}, LineCase{{0x56, 0x00, 0x10}, "PST PE,&H10"},
        LineCase{{0x1F, 0x62}, "GST TM,$2"}, LineCase{{0x9F, 0x63}, "GRE KY,$3"},
        LineCase{{0x55, 0x05}, "PSR SX,5"}, LineCase{{0xD5, 0x45, 0x40}, "PSRM SZ,$5,3"},
        LineCase{{0xD6, 0x00, 0x34, 0x12}, "PRE IX,&H1234"},
        LineCase{{0xD1, 0x02, 0x34, 0x12}, "LDW $2,&H1234"},
        LineCase{{0x50, 0x20, 0x12}, "ST &H12,($SY)"},
        LineCase{{0xD0, 0x40, 0x34, 0x12}, "STW &H1234,($SZ)"},
        LineCase{{0x37, 0x34, 0x12}, "JP &H1234"}, LineCase{{0x30, 0x34, 0x12}, "JP Z,&H1234"},
        LineCase{{0x76, 0x00, 0x20}, "CAL LNZ,&H2000"}, LineCase{{0xDE, 0x05}, "JP $5"},
        LineCase{{0xDF, 0x05}, "JP ($5)"}, LineCase{{0xF0}, "RTN Z"}, LineCase{{0xF7}, "RTN"},
        LineCase{{0xF8}, "NOP"}, LineCase{{0x52, 0xFF}, "STL &HFF"},
        LineCase{{0xC2, 0x61, 0x62}, "LDM $1,$2,4"}, LineCase{{0xC2, 0x01, 0xE0}, "LDM $1,$SX,8"},
        LineCase{{0xCA, 0x01, 0x47}, "ADBM $1,7,3"},
        LineCase{{0xE8, 0x61, 0x42}, "LDM $1,(IX+$2),3"},
        // Jumps: to the next instruction, to itself, out of the image.
        LineCase{{0xB7, 0x01, 0xF8}, "JR L1002"}, LineCase{{0xB7, 0x81}, "JR L1000"},
        LineCase{{0xB4, 0x10}, "JR NZ,&H1011"},
        LineCase{{0x00, 0xE1, 0x02, 0x83}, "ADC $1,$2,L1000"},
        LineCase{{0x1B, 0x87, 0x05}, "CMP $7,&H1007"},
        // A backward displacement of 0 reaches the last byte, which the
        // assembler would take as forward: JR writes it as -0.
        LineCase{{0xB7, 0x80}, "JR -0"}, LineCase{{0xB1, 0x80}, "JR NC,-0"},
        // Bytes the assembler cannot give. Following bytes that fail the same
        // way join the line: 45 4C is no form of 45 either, 61 is cut off too.
        LineCase{{0x19}, "DB &H19", LineContent::NotInTable},
        LineCase{{0x48, 0x45, 0x4C}, "DB &H48,&H45", LineContent::NotInTable},
        LineCase{{0x00, 0x61, 0x20}, "DB &H00", LineContent::NotReproducible},
        LineCase{{0xC2, 0x61, 0x02}, "DB &HC2", LineContent::NotReproducible},
        LineCase{{0xC2, 0x01, 0xE5}, "DB &HC2", LineContent::NotReproducible},
        LineCase{{0x00, 0xE1, 0x02, 0x80}, "DB &H00", LineContent::NotReproducible},
        LineCase{{0x00, 0x61}, "DB &H00,&H61", LineContent::CutOff}));

LineCase Word(std::vector<uint8_t> bytes, std::string text,
              LineContent content = LineContent::Instruction) {
  return {std::move(bytes), std::move(text), content, true};
}

// Word mode: addresses count words, every instruction fills whole words
// (padded with 0), and a three-byte form whose last byte is a displacement
// or an address high byte puts a 0 before it. Relative jumps reach from the
// instruction's last word.
INSTANTIATE_TEST_SUITE_P(
    WordMode, FirstLine,
    testing::Values(Word({0x37, 0x34, 0x00, 0x12}, "JP &H1234"),
                    Word({0x30, 0x34, 0x00, 0x12}, "JP Z,&H1234"),
                    Word({0x77, 0x00, 0x00, 0x20}, "CAL &H2000"), Word({0xF8, 0x00}, "NOP"),
                    Word({0x42, 0x05, 0x64, 0x00}, "LD $5,&H64"),
                    Word({0xD1, 0x02, 0x34, 0x12}, "LDW $2,&H1234"),
                    Word({0x00, 0x01}, "ADC $1,$SX"),
                    // A JP into its own second word.
                    Word({0x37, 0x01, 0x00, 0x10}, "JP L1000+1"),
                    // JR reaches from its only word: to itself 80, to the next word 01.
                    Word({0xB7, 0x80}, "JR L1000"), Word({0xB7, 0x01, 0xF8, 0x00}, "JR L1001"),
                    Word({0xB7, 0x81}, "JR &H0FFF"),
                    // A forward 0 would reach the JR itself, which the assembler writes
                    // backward: only the displacement written out gives it.
                    Word({0xB7, 0x00}, "JR +0"),
                    // The last word of a three- or four-byte jump form is A + 1.
                    Word({0x00, 0x81, 0x00, 0x88}, "ADC $1,$SX,&H0FF9"),
                    Word({0x00, 0xE1, 0x02, 0x83}, "ADC $1,$2,&H0FFE"),
                    // Padding or the moved byte's 0 not where word mode puts them.
                    Word({0x37, 0x34, 0x12, 0x00}, "DB &H37,&H34", LineContent::NotReproducible),
                    Word({0xF8, 0x01}, "DB &HF8,&H01", LineContent::NotReproducible),
                    Word({0x42, 0x05, 0x64, 0x01}, "DB &H42,&H05", LineContent::NotReproducible),
                    Word({0x37, 0x34}, "DB &H37,&H34", LineContent::CutOff),
                    Word({0x19, 0x00}, "DB &H19,&H00", LineContent::NotInTable)));

TEST(Disassembly, LevelZeroOnlyWhenAGeneralFormNamesAShortFormRegister) {
  const ProgramImage plain{kOrigin, {0x00, 0x01, 0x00, 0x61, 0x02}, std::nullopt};
  EXPECT_EQ(DisassembleImage(plain, kLinear).level, 1);
  const ProgramImage general{kOrigin, {0x00, 0x01, 0x00, 0x61, 0x1F}, std::nullopt};
  EXPECT_EQ(DisassembleImage(general, kLinear).level, 0);
}

TEST(Disassembly, TargetsInsideAnInstructionAreNamedFromItsLabel) {
  // JR to 0x1001, the second byte of the JR itself.
  const ProgramImage image{kOrigin, {0xB7, 0x80 | 0x00, 0xB7, 0x82}, std::nullopt};
  const Disassembly disassembly = DisassembleImage(image, kLinear);
  ASSERT_EQ(disassembly.lines.size(), 2u);
  EXPECT_EQ(disassembly.lines[0].label, "L1000");
  EXPECT_EQ(disassembly.lines[1].operands, "L1000+1");
}

TEST(Disassembly, DataRangesAndLabelsSplitTheDbLines) {
  // Ten bytes of data, a JR back into the middle of them.
  std::vector<uint8_t> bytes(10, 0xF8);
  bytes.push_back(0xB7);
  bytes.push_back(0x80 | 0x07);  // E = 0x100B, target 0x1004
  const ProgramImage image{kOrigin, bytes, std::nullopt};
  const std::vector<AddressRange> data{{0x1000, 0x1009}};
  const Disassembly disassembly = DisassembleImage(image, {.data = data, .linear = true});
  ASSERT_EQ(disassembly.lines.size(), 3u);
  EXPECT_EQ(disassembly.lines[0].operands, "&HF8,&HF8,&HF8,&HF8");
  EXPECT_EQ(disassembly.lines[0].content, LineContent::ForcedData);
  EXPECT_EQ(disassembly.lines[1].label, "L1004");
  EXPECT_EQ(disassembly.lines[1].length, 6);
  EXPECT_EQ(disassembly.lines[2].operands, "L1004");
}

TEST(Disassembly, DataRangesCountWordsInWordMode) {
  // Three NOPs of a word each; the range names the middle word.
  const ProgramImage image{kOrigin, {0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00}, std::nullopt, true};
  const std::vector<AddressRange> data{{0x1001, 0x1001}};
  const Disassembly disassembly = DisassembleImage(image, {.data = data, .linear = true});
  ASSERT_EQ(disassembly.lines.size(), 3u);
  EXPECT_EQ(disassembly.lines[1].address, 0x1001);
  EXPECT_EQ(disassembly.lines[1].operands, "&HF8,&H00");
  EXPECT_EQ(disassembly.lines[1].content, LineContent::ForcedData);
  EXPECT_EQ(disassembly.lines[2].address, 0x1002);
  EXPECT_EQ(disassembly.lines[2].mnemonic, "NOP");
}

TEST(Disassembly, AnInstructionDoesNotReachIntoData) {
  const ProgramImage image{kOrigin, {0x00, 0x61, 0x02, 0xF8}, std::nullopt};
  const std::vector<AddressRange> data{{0x1002, 0x1002}};
  const Disassembly disassembly = DisassembleImage(image, {.data = data, .linear = true});
  // 00 61 would need 02 for ADC $1,$2, and 61 02 F8 would be ST $1,(IZ+&HF8).
  ASSERT_EQ(disassembly.lines.size(), 3u);
  EXPECT_EQ(disassembly.lines[0].content, LineContent::CutOff);
  EXPECT_EQ(disassembly.lines[0].length, 2);
  EXPECT_EQ(disassembly.lines[1].content, LineContent::ForcedData);
  EXPECT_EQ(disassembly.lines[2].mnemonic, "NOP");
}

}  // namespace
}  // namespace hd61700
