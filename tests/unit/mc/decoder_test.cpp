#include "mc/decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "mc/instruction_table.h"

namespace hd61700 {
namespace {

constexpr uint16_t kAt = 0x1000;

struct DecodeCase {
  std::vector<uint8_t> bytes;  // placed at kAt
  std::string_view mnemonic;   // empty when the bytes are no instruction
  uint8_t length = 0;
  std::array<uint16_t, kMaxOperands> values{};
  std::optional<uint16_t> branch;
  bool wordMode = false;
  DecodeFailure failure = DecodeFailure::NotInTable;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
  for (const uint8_t byte : c.bytes) {
    *out << std::hex << int{byte} << ' ';
  }
}

// Checks a decode against the case: the entry, length, operands and branch,
// or why there is none.
void ExpectDecoded(const DecodeResult& result, const DecodeCase& c) {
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
  EXPECT_EQ(BranchTarget(decoded), c.branch);
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ReadsWhatTheProcessorRuns) {
  const DecodeCase& c = GetParam();
  ExpectDecoded(DecodeInstruction(c.bytes, {kAt, Addressing(c.wordMode)}), c);
}

// The processor ignores the bits that tell no two forms apart and takes a
// register number modulo 32: bits 7..5 of the byte naming the second
// register (00 61 20), byte 1's bit 5 where only bits 7 and 6 choose the
// form (1B 21), a count field of 0, which counts 1 (C0 00 00), and a
// word-mode filler (37 34 12 00).
INSTANTIATE_TEST_SUITE_P(
    Bytes, Decoding,
    testing::Values(DecodeCase{{0x00, 0x61, 0x20}, "ADC", 3, {1, 0}, std::nullopt},
                    DecodeCase{{0x1B, 0x21, 0xF7}, "CMP", 2, {1}, std::nullopt},
                    DecodeCase{{0xC0, 0x00, 0x00, 0x00}, "ADBCM", 3, {0, 31, 1}, std::nullopt},
                    DecodeCase{{0x37, 0x34, 0x12, 0x00}, "JP", 4, {0x0034}, 0x0034, true},
                    DecodeCase{{0xB7, 0x80}, "JR", 2, {0x1001}, 0x1001},
                    DecodeCase{{0x19, 0x00}, "", 0, {}, {}, false, DecodeFailure::NotInTable},
                    DecodeCase{
                        {0x50, 0x60, 0x00, 0x00}, "", 0, {}, {}, false, DecodeFailure::NotInTable},
                    DecodeCase{{0x00, 0x61}, "", 0, {}, {}, false, DecodeFailure::CutOff},
                    DecodeCase{{0x00}, "", 0, {}, {}, false, DecodeFailure::CutOff}));

class Reproducing : public testing::TestWithParam<DecodeCase> {};

TEST_P(Reproducing, ReadsTheEntryAndOperandsOrSaysWhyNot) {
  const DecodeCase& c = GetParam();
  ExpectDecoded(DecodeReproducible(c.bytes, {kAt, Addressing(c.wordMode)}), c);
}

// Relative jumps count from the instruction's last byte (last word in word
// mode); JR 80 reaches that byte backward, which only its written
// displacement gives.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Reproducing,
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
        DecodeCase{{0x1B, 0x21}, "", 0, {}, {}, false, DecodeFailure::NotInTable},
        DecodeCase{{0x00, 0x61}, "", 0, {}, {}, false, DecodeFailure::CutOff},
        DecodeCase{{0x00, 0x61, 0x20}, "", 0, {}, {}, false, DecodeFailure::NotReproducible},
        DecodeCase{{0xC0, 0x00, 0x00}, "", 0, {}, {}, false, DecodeFailure::NotReproducible},
        DecodeCase{{0x37, 0x34, 0x12, 0x00}, "", 0, {}, {}, true, DecodeFailure::NotReproducible}));

}  // namespace
}  // namespace hd61700
