#include "disasm/source_text.h"

#include <gtest/gtest.h>

#include "disasm/listing_text.h"

namespace hd61700 {
namespace {

// These tests are about decoding every byte in turn.
const DisassemblyRequest kLinear{.linear = true};

// A jump to itself, a byte that is no instruction, a general form that
// names $31 (so LEVEL 0) and a return; executed from its first byte.
const ProgramImage kProgram{0x7000, {0xB7, 0x81, 0x19, 0x00, 0x61, 0x1F, 0xF7}, 0x7000};

TEST(SourceText, DirectivesFirstThenOneCommentedLinePerStatement) {
  EXPECT_EQ(FormatSource(kProgram, DisassembleImage(kProgram, kLinear)),
            "        ORG     &H7000\n"
            "        START   L7000\n"
            "        LEVEL   0\n"
            "L7000:  JR      L7000                   ; 7000: B7 81\n"
            "        DB      &H19                    ; 7002: 19  (no instruction)\n"
            "        ADC     $1,$31                  ; 7003: 00 61 1F\n"
            "        RTN                             ; 7006: F7\n");
}

TEST(SourceText, ListingShowsTheAssemblersColumns) {
  EXPECT_EQ(FormatListing(kProgram, DisassembleImage(kProgram, kLinear)),
            "00001:7000                         ORG     &H7000\n"
            "00002:7000                         START   L7000\n"
            "00003:7000                         LEVEL   0\n"
            "00004:7000  B781      L7000:       JR      L7000\n"
            "00005:7002  19                     DB      &H19                  ; no instruction\n"
            "00006:7003  00611F                 ADC     $1,$31\n"
            "00007:7006  F7                     RTN     \n");
}

TEST(SourceText, LongDataRowsContinueInTheListing) {
  const ProgramImage image{0x0100, {0x19, 0x53, 0x5A, 0x5B, 0x5E, 0x5F}, std::nullopt};
  EXPECT_EQ(FormatListing(image, DisassembleImage(image, kLinear)),
            "00001:0100                         ORG     &H0100\n"
            // Past column 30 the comment follows the operands directly.
            "00002:0100  19535A5B               DB      &H19,&H53,&H5A,&H5B,&H5E,&H5F; "
            "no instruction\n"
            "            5E5F    \n");
}

struct StartCase {
  std::optional<uint16_t> execute;
  std::string startLine;  // the second line of the source
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.startLine;
}

class StartLine : public testing::TestWithParam<StartCase> {};

TEST_P(StartLine, NamesTheExecuteAddress) {
  const ProgramImage image{0x2000, {0xF8, 0xF8, 0xF7}, GetParam().execute};
  const std::string source = FormatSource(image, DisassembleImage(image, kLinear));
  const size_t first = source.find('\n') + 1;
  EXPECT_EQ(source.substr(first, source.find('\n', first) + 1 - first), GetParam().startLine);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StartLine,
    testing::Values(StartCase{0x2001, "        START   L2001\n"},
                    StartCase{0x3000,
                              "        START   &H3000                  ; execute address &H3000 "
                              "lies past the image\n"},
                    // The first address after the image is past it too.
                    StartCase{0x2003,
                              "        START   &H2003                  ; execute address &H2003 "
                              "lies past the image\n"},
                    StartCase{0x1000, "; execute address &H1000 lies below the image\n"},
                    StartCase{std::nullopt,
                              "        NOP                             ; 2000: F8\n"}));

// A local label is written as its own name under the label of its scope;
// one whose scope is not the label before it gets a label made from its
// address, and a suffix letter (OTHER.L is OTHER's low byte) names
// nothing. Outside its scope an operand names it by its full name.
TEST(SourceText, LocalLabelsStandUnderTheirScope) {
  const ProgramImage image{0x7000, {0xF8, 0xF8, 0xF8, 0xF8, 0xB7, 0x83}, std::nullopt};
  DisassemblyRequest request;
  request.names = {{0x7000, "MAIN"},
                   {0x7001, "OTHER"},
                   {0x7002, "OTHER.y"},
                   {0x7003, "MAIN.x"},
                   {0x7004, "OTHER.L"}};
  EXPECT_EQ(FormatSource(image, DisassembleImage(image, request)),
            "        ORG     &H7000\n"
            "MAIN:   NOP                             ; 7000: F8\n"
            "OTHER:  NOP                             ; 7001: F8\n"
            ".y:     NOP                             ; 7002: F8\n"
            "L7003:  NOP                             ; 7003: F8\n"
            "        JR      OTHER.y                 ; 7004: B7 83\n");
}

}  // namespace
}  // namespace hd61700
