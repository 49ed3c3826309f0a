/*
 * Runs byte sequences through the instruction decoder and compares the outcome with a table of
 * expected results. A row with a mnemonic must decode to that table entry with the given length,
 * operand values and branch target; a row without one must fail for the stated reason. Both byte
 * and word addressing are covered.
 */
#include "isa/decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "isa/instruction_table.h"

namespace hd61700 {
namespace {

// Branch targets in the rows depend on this address. For B7 01 the last byte is at 0x1001, so the
// target is 0x1002; in word mode the last word is at 0x1000, giving 0x1001.
constexpr uint16_t kAt = 0x1000;

struct DecodeCase {
  // May run on past the instruction: B7 01 F8 must still decode with length 2.
  std::vector<uint8_t> bytes;  // placed at kAt
  std::string_view mnemonic;   // empty when the bytes are no instruction
  uint8_t length = 0;
  // Compared as a whole array, so operand slots a row leaves out must come back as zero.
  std::array<uint16_t, kMaxOperands> values{};
  std::optional<uint16_t> branch;
  bool wordMode = false;
  // Compared just for rows with an empty mnemonic.
  DecodeFailure failure = DecodeFailure::NotInTable;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
  for (const uint8_t byte : c.bytes) {
    *out << std::hex << int{byte} << ' ';
  }
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ReadsTheEntryAndOperandsOrSaysWhyNot) {
  const DecodeCase& c = GetParam();
  const DecodeResult result = DecodeInstruction(c.bytes, {kAt, Addressing(c.wordMode)});
  if (c.mnemonic.empty()) {
    ASSERT_FALSE(result.instruction);
    EXPECT_EQ(result.failure, c.failure);
    return;
  }
  ASSERT_TRUE(result.instruction);
  const Instruction& decoded = *result.instruction;
  EXPECT_EQ(InstructionTable[decoded.entryIndex].Mnemonic(), c.mnemonic);
  EXPECT_EQ(result.length, c.length);
  EXPECT_EQ(decoded.values, c.values);
  // An instruction without a known target must return an empty optional, so a stray target fails
  // the row too.
  EXPECT_EQ(BranchTarget(decoded), c.branch);
}

// Relative jumps count from the instruction's last byte (last word in word
// mode); JR 80 reaches that byte backward, which only its written
// displacement gives.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Decoding,
    testing::Values(
        DecodeCase{{0x00, 0x61, 0x02}, "ADC", 3, {1, 2}, std::nullopt},
        DecodeCase{{0x00, 0x01}, "ADC", 2, {1, 31}, std::nullopt},
        DecodeCase{{0xB7, 0x01, 0xF8}, "JR", 2, {0x1002}, 0x1002},
        DecodeCase{{0xB7, 0x80}, "JR", 2, {0}, std::nullopt},
        DecodeCase{{0x37, 0x34, 0x12}, "JP", 3, {0x1234}, 0x1234},
        DecodeCase{{0xC2, 0x01, 0xE0}, "LDM", 3, {1, 31, 8}, std::nullopt},
        DecodeCase{{0x37, 0x34, 0x00, 0x12}, "JP", 4, {0x1234}, 0x1234, true},
        DecodeCase{{0xB7, 0x01, 0xF8, 0x00}, "JR", 2, {0x1001}, 0x1001, true},
        DecodeCase{{0x19}, "", 0, {}, {}, false, DecodeFailure::NotInTable},
        DecodeCase{{0x00, 0x61}, "", 0, {}, {}, false, DecodeFailure::CutOff},
        DecodeCase{{0x00, 0x61, 0x20}, "", 0, {}, {}, false, DecodeFailure::NotReproducible},
        DecodeCase{{0x37, 0x34, 0x12, 0x00}, "", 0, {}, {}, true, DecodeFailure::NotReproducible}));

}  // namespace
}  // namespace hd61700
