/*
 * These tests read the built instruction table as a whole and check its shape: the order and
 * number of its entries, the first bytes it covers, the mnemonics it holds and the layout of its
 * operands. Expected values are written out here by hand, so an entry that is lost, doubled or
 * moved shows up as a difference. The tests only read the table and share no changing state, so
 * they can run in any order. The order test carries the most weight, since the tests that look at
 * the first or last entry rely on the table being sorted.
 */
#include "mc/instruction_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mc/operand_kind.h"

namespace hd61700 {
namespace {

using OpcodeRange = std::pair<uint8_t, uint8_t>;  // first and last opcode

// The count is of table entries, not opcodes. Family A spans 32 opcodes with eight second-byte
// templates each, which gives 256.
struct FamilyCount {
  const char* family;
  std::vector<OpcodeRange> opcodes;
  size_t count;
};

// Every family occupies its own opcodes, so counting entries by opcode checks
// each family's expansion independently of how the table is built.
const FamilyCount kFamilyCounts[] = {
    {"A", {{0x00, 0x0F}, {0x80, 0x8F}}, 256},
    {"A'", {{0x10, 0x11}, {0x90, 0x91}}, 32},
    {"B", {{0x12, 0x14}, {0x18, 0x18}, {0x1A, 0x1C}, {0x92, 0x94}, {0x98, 0x98}, {0x9A, 0x9C}}, 62},
    {"C", {{0x15, 0x17}, {0x1D, 0x1F}, {0x95, 0x97}, {0x9D, 0x9F}}, 72},
    {"D", {{0x20, 0x25}, {0x28, 0x2D}, {0xA0, 0xA5}, {0xA8, 0xAD}}, 192},
    {"D'", {{0x38, 0x3F}, {0xB8, 0xBF}}, 128},
    {"E", {{0x40, 0x4F}}, 32},
    {"F", {{0x60, 0x65}, {0x68, 0x6D}}, 24},
    {"F'", {{0x78, 0x7F}}, 16},
    {"G", {{0x30, 0x37}, {0x70, 0x77}, {0xB0, 0xB7}, {0xF0, 0xF7}}, 32},
    {"H", {{0xC0, 0xC9}, {0xCC, 0xCF}}, 112},
    {"H'", {{0xCA, 0xCB}}, 4},
    {"I", {{0xE0, 0xE5}, {0xE8, 0xED}}, 96},
    {"J", {{0xD2, 0xD4}, {0xDA, 0xDB}, {0xE6, 0xE7}, {0xEE, 0xEF}}, 13},
    {"K", {{0x26, 0x27}, {0x2E, 0x2F}, {0xA6, 0xA7}, {0xAE, 0xAF}, {0xDC, 0xDE}}, 11},
    {"L", {{0xD8, 0xD9}, {0xF8, 0xFF}}, 10},
    {"single",
     {{0x50, 0x52}, {0x54, 0x59}, {0x5C, 0x5D}, {0xD0, 0xD1}, {0xD5, 0xD7}, {0xDF, 0xDF}},
     33},
};

// Both ends of a range belong to it, so a lone opcode is written with equal ends, as in {0x18,
// 0x18}. An empty list matches nothing.
bool InRanges(uint8_t opcode, const std::vector<OpcodeRange>& ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [opcode](const OpcodeRange& r) {
    return opcode >= r.first && opcode <= r.second;
  });
}

TEST(InstructionTable, EntriesAreStrictlyAscendingByOpcodeAndTemplate) {
  ASSERT_EQ(InstructionTable.size(), 1125u);
  for (size_t i = 1; i < InstructionTable.size(); ++i) {
    const auto& a = InstructionTable[i - 1];
    const auto& b = InstructionTable[i];
    // Being strict, the comparison also rules out two entries with the same opcode and template,
    // so that pair identifies one entry.
    EXPECT_TRUE(a.opcode < b.opcode ||
                (a.opcode == b.opcode && a.secondByteTemplate < b.secondByteTemplate))
        << "entry " << i;
  }
}

TEST(InstructionTable, EachFamilyHasItsCount) {
  size_t total = 0;
  for (const FamilyCount& family : kFamilyCounts) {
    const auto count = std::count_if(
        InstructionTable.begin(), InstructionTable.end(),
        [&](const InstructionEntry& e) { return InRanges(e.opcode, family.opcodes); });
    EXPECT_EQ(static_cast<size_t>(count), family.count) << "family " << family.family;
    total += static_cast<size_t>(count);
  }
  // The family checks cannot see an entry whose opcode lies in no range, and an overlap would
  // count an entry twice. The sum exposes both: 256 + 32 + 62 and so on down to 33 must come to
  // 1125.
  EXPECT_EQ(total, InstructionTable.size());
}

TEST(InstructionTable, ElevenFirstBytesAreAbsent) {
  std::set<uint8_t> absent;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int opcode = 0; opcode < 256; ++opcode) {
    absent.insert(static_cast<uint8_t>(opcode));
  }
  for (const InstructionEntry& e : InstructionTable) {
    absent.erase(e.opcode);
  }
  EXPECT_EQ(absent,
            (std::set<uint8_t>{0x19, 0x53, 0x5A, 0x5B, 0x5E, 0x5F, 0x66, 0x67, 0x6E, 0x6F, 0x99}));
}

TEST(InstructionTable, HoldsTheHundredAndFortyMnemonics) {
  const std::set<std::string> expected = {
      "AD",   "ADB",  "ADBCM", "ADBM", "ADBW", "ADC",  "ADCW", "ADW",  "AN",   "ANC",  "ANCM",
      "ANCW", "ANM",  "ANW",   "BDN",  "BDNS", "BID",  "BIDW", "BIU",  "BIUW", "BUP",  "BUPS",
      "BYD",  "BYDM", "BYDW",  "BYU",  "BYUM", "BYUW", "CAL",  "CANI", "CLT",  "CMP",  "CMPM",
      "CMPW", "DID",  "DIDM",  "DIDW", "DIU",  "DIUM", "DIUW", "FST",  "GFL",  "GFLW", "GPO",
      "GPOW", "GRE",  "GSR",   "GSRW", "GST",  "INV",  "INVM", "INVW", "JP",   "JR",   "LD",
      "LDC",  "LDCM", "LDCW",  "LDD",  "LDDM", "LDDW", "LDI",  "LDIM", "LDIW", "LDL",  "LDLM",
      "LDLW", "LDM",  "LDW",   "NA",   "NAC",  "NACM", "NACW", "NAM",  "NAW",  "NOP",  "OFF",
      "OR",   "ORC",  "ORCM",  "ORCW", "ORM",  "ORW",  "PFL",  "PHS",  "PHSM", "PHSW", "PHU",
      "PHUM", "PHUW", "PPO",   "PPOM", "PPOW", "PPS",  "PPSM", "PPSW", "PPU",  "PPUM", "PPUW",
      "PRE",  "PSR",  "PSRM",  "PSRW", "PST",  "ROD",  "RODW", "ROU",  "ROUW", "RTN",  "RTNI",
      "SB",   "SBB",  "SBBCM", "SBBM", "SBBW", "SBC",  "SBCW", "SBW",  "SDN",  "SLW",  "ST",
      "STD",  "STDM", "STDW",  "STI",  "STIM", "STIW", "STL",  "STLM", "STLW", "STM",  "STW",
      "SUP",  "TRP",  "XR",    "XRC",  "XRCM", "XRCW", "XRM",  "XRW",
  };
  // A set silently drops repeated names, so this guards the list above against a mnemonic typed
  // twice.
  ASSERT_EQ(expected.size(), 140u);
  std::set<std::string> found;
  for (const InstructionEntry& e : InstructionTable) {
    found.emplace(e.Mnemonic());
    // The last character of the stored name has to stay NUL, so even the five-letter names such as
    // ADBCM end inside the array.
    EXPECT_EQ(e.mnemonic.back(), '\0');
  }
  EXPECT_EQ(found, expected);
}

TEST(InstructionTable, OperandPositionsAreFilledFromTheFirstAndOnlyThreeKindsFollowTwo) {
  for (const InstructionEntry& e : InstructionTable) {
    const auto& kinds = e.operandKinds;
    const auto firstNone = std::find(kinds.begin(), kinds.end(), OperandKind::None);
    // No operand may follow an empty position. With all four positions in use the range is empty
    // and the check passes.
    EXPECT_TRUE(
        std::all_of(firstNone, kinds.end(), [](uint16_t k) { return k == OperandKind::None; }))
        << e.Mnemonic() << " " << int{e.opcode};
    // Positions count from 0 here, so 2 and 3 are the third and fourth operands; the message adds
    // 1.
    for (size_t position = 2; position < 4; ++position) {
      const uint16_t k = kinds[position];
      EXPECT_TRUE(k == OperandKind::None || k == OperandKind::Count || k == OperandKind::Rel)
          << e.Mnemonic() << " " << int{e.opcode} << " position " << position + 1;
    }
    EXPECT_GE(e.length, 1);
    EXPECT_LE(e.length, 4);
    EXPECT_LE(e.encodingClass, 27);
    // The low five bits of byte 1 carry a register number, so a template must leave them clear:
    // 0x61 is template 0x60 with register 1.
    EXPECT_EQ(e.secondByteTemplate & 0x1F, 0);
  }
}

TEST(InstructionTable, StartsWithAdcAndEndsWithTrp) {
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(InstructionTable[i].Mnemonic(), "ADC");
    EXPECT_EQ(InstructionTable[i].opcode, 0x00);
    // The eight templates of opcode 0x00 run from 0x00 to 0xE0 in steps of 0x20.
    EXPECT_EQ(InstructionTable[i].secondByteTemplate, i * 0x20);
  }
  EXPECT_EQ(InstructionTable.back().Mnemonic(), "TRP");
  EXPECT_EQ(InstructionTable.back().opcode, 0xFF);
}

TEST(InstructionTable, FirstLdEntryIsTheSxFormOfFamilyA) {
  // The search stops at the first match, which in a sorted table is the LD entry with the lowest
  // opcode and template.
  const auto first = std::find_if(InstructionTable.begin(), InstructionTable.end(),
                                  [](const InstructionEntry& e) { return e.Mnemonic() == "LD"; });
  ASSERT_NE(first, InstructionTable.end());
  EXPECT_EQ(first->opcode, 0x02);
  EXPECT_EQ(first->secondByteTemplate, 0x00);
  EXPECT_EQ(first->operandKinds,
            (std::array<uint16_t, 4>{OperandKind::Reg, OperandKind::RegSx, 0, 0}));
}

TEST(InstructionTable, TimerAndKeyRegistersOccurOnlyWithGstAndGre) {
  for (const InstructionEntry& e : InstructionTable) {
    // Only the first operand is examined, and the rule runs one way: GST and GRE may name other
    // registers as well.
    if (e.operandKinds[0] == OperandKind::Tm || e.operandKinds[0] == OperandKind::Ky) {
      EXPECT_TRUE(e.Mnemonic() == "GST" || e.Mnemonic() == "GRE") << e.Mnemonic();
    }
  }
}

}  // namespace
}  // namespace hd61700
