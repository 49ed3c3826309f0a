#include <gtest/gtest.h>

#include <string>

#include "disasm/source_text.h"
#include "reassembly.h"

namespace hd61700 {
namespace {

// Programs with code and data interleaved, assembled here and disassembled
// again; the expected sources are worked out from the encodings.
class FlowFollowing : public Reassembly {
 protected:
  ProgramImage Image(const std::string& source) {
    const std::optional<AssembledImage> assembled = Assemble(source);
    EXPECT_TRUE(assembled) << console;
    return assembled ? ProgramImage{assembled->start, assembled->bytes, assembled->execute}
                     : ProgramImage{};
  }
};

// Text after a RTN, a table reached only by PRE IX, a subroutine reached by
// CAL, a conditional jump and an indirect one.
constexpr const char* kInterleaved =
    "        ORG     &H7000\n"
    "        START   MAIN\n"
    "MAIN:   PRE     IX,TABLE\n"
    "        LDW     $2,MSG\n"
    "        CAL     SUB\n"
    "        JP      Z,DONE\n"
    "        RTN\n"
    "MSG:    DB      \"HELLO WORLD\"\n"
    "        DB      0\n"
    "TABLE:  DB      1,2,3,250\n"
    "SUB:    RTN\n"
    "DONE:   JP      $2\n";

TEST_F(FlowFollowing, CodeIsWhatThePathsReachAndTheRestIsData) {
  const ProgramImage image = Image(kInterleaved);
  const Disassembly disassembly = DisassembleImage(image);
  EXPECT_EQ(FormatSource(image, disassembly),
            "        ORG     &H7000\n"
            "        START   L7000\n"
            "L7000:  PRE     IX,L701B                ; 7000: D6 00 1B 70\n"
            "        LDW     $2,L700F                ; 7004: D1 02 0F 70\n"
            "        CAL     L701F                   ; 7008: 77 1F 70\n"
            "        JP      Z,L7020                 ; 700B: 30 20 70\n"
            "        RTN                             ; 700E: F7\n"
            "L700F:  DB      \"HELLO WORLD\"           ; 700F: 48 45 4C 4C 4F 20 57 4F 52 4C 44\n"
            "        DB      &H00                    ; 701A: 00  .\n"
            "L701B:  DB      &H01,&H02,&H03,&HFA     ; 701B: 01 02 03 FA  ....\n"
            "L701F:  RTN                             ; 701F: F7\n"
            "L7020:  JP      $2                      ; 7020: DE 02  (jumps to an address held in "
            "a register: target unknown)\n");
  EXPECT_EQ(disassembly.summary.codeBytes, 18u);
  EXPECT_EQ(disassembly.summary.dataBytes, 16u);
  EXPECT_EQ(disassembly.summary.textBytes, 11u);
  EXPECT_EQ(disassembly.summary.indirectJumps, 1u);
  EXPECT_TRUE(RoundTrips(image));
}

TEST_F(FlowFollowing, LoadedAddressesStayNumbersWithoutDataLabels) {
  const ProgramImage image = Image(kInterleaved);
  const Disassembly disassembly = DisassembleImage(image, {.dataLabels = false});
  EXPECT_EQ(disassembly.lines[0].operands, "IX,&H701B");
  EXPECT_EQ(disassembly.lines[1].operands, "$2,&H700F");
  // No label splits the data now: the zero joins the table's bytes.
  EXPECT_EQ(disassembly.lines[6].operands, "&H00,&H01,&H02,&H03,&HFA");
  EXPECT_TRUE(RoundTrips(image, {.dataLabels = false}));
}

// The optional jump after an operation is always taken: the NOP behind it
// is data until a path reaches it.
TEST_F(FlowFollowing, AnOperationWithItsJumpEndsThePath) {
  const ProgramImage image = Image(
      "        ORG     &H7000\n"
      "        START   MAIN\n"
      "MAIN:   AD      $1,$2,DONE\n"
      "        NOP\n"
      "DONE:   RTN\n");
  const Disassembly disassembly = DisassembleImage(image);
  EXPECT_EQ(disassembly.summary.codeBytes, 5u);
  EXPECT_EQ(disassembly.summary.dataBytes, 1u);
  EXPECT_TRUE(RoundTrips(image));
}

// A jump table that only an indirect jump uses: its words are data until
// --words names the table; then they are labels and their targets code.
constexpr const char* kJumpTable =
    "        ORG     &H7000\n"
    "        START   MAIN\n"
    "MAIN:   PRE     IX,TABLE\n"
    "        JP      $0\n"
    "TABLE:  DW      ONE,TWO\n"
    "ONE:    RTN\n"
    "TWO:    NOP\n"
    "        RTN\n";

TEST_F(FlowFollowing, AWordTableNamesItsTargetsAndLeadsToThem) {
  const ProgramImage image = Image(kJumpTable);
  EXPECT_EQ(FormatSource(image, DisassembleImage(image)),
            "        ORG     &H7000\n"
            "        START   L7000\n"
            "L7000:  PRE     IX,L7006                ; 7000: D6 00 06 70\n"
            "        JP      $0                      ; 7004: DE 00  (jumps to an address held in "
            "a register: target unknown)\n"
            "L7006:  DB      &H0A,&H70,&H0B,&H70,&HF7,&HF8,&HF7; 7006: 0A 70 0B 70 F7 F8 F7  "
            ".p.p...\n");
  const DisassemblyRequest table{.words = {{0x7006, 0x7009}}};
  EXPECT_EQ(FormatSource(image, DisassembleImage(image, table)),
            "        ORG     &H7000\n"
            "        START   L7000\n"
            "L7000:  PRE     IX,L7006                ; 7000: D6 00 06 70\n"
            "        JP      $0                      ; 7004: DE 00  (jumps to an address held in "
            "a register: target unknown)\n"
            "L7006:  DW      L700A,L700B             ; 7006: 0A 70 0B 70\n"
            "L700A:  RTN                             ; 700A: F7\n"
            "L700B:  NOP                             ; 700B: F8\n"
            "        RTN                             ; 700C: F7\n");
  EXPECT_TRUE(RoundTrips(image, table));
}

// CAL 7005 lands in the second half of the LDW at 7003.
TEST_F(FlowFollowing, APathIntoTheMiddleOfAnInstructionIsReportedThere) {
  const ProgramImage image{0x7000, {0x77, 0x05, 0x70, 0xD1, 0x00, 0x34, 0x12, 0xF7}, 0x7000};
  EXPECT_EQ(FormatSource(image, DisassembleImage(image)),
            "        ORG     &H7000\n"
            "        START   L7000\n"
            "L7000:  CAL     L7003+2                 ; 7000: 77 05 70\n"
            "L7003:  LDW     $0,&H1234               ; 7003: D1 00 34 12  (a path reaches 7005, "
            "inside the instruction at 7003)\n"
            "        RTN                             ; 7007: F7\n");
  EXPECT_TRUE(RoundTrips(image));
}

// Each path ends where it must: at bytes that start no instruction, at a
// data range, at the end of the image.
TEST_F(FlowFollowing, APathIntoDataOrUndefinedBytesIsReportedThere) {
  const ProgramImage undefined{0x7000, {0xF8, 0x19, 0x00}, 0x7000};
  const Disassembly first = DisassembleImage(undefined);
  ASSERT_EQ(first.lines.size(), 2u);
  EXPECT_EQ(first.lines[1].operands, "&H19,&H00");
  EXPECT_EQ(first.lines[1].note, "a path reaches bytes that are no instruction here");
  const ProgramImage nops{0x7000, {0xF8, 0xF8, 0xF8}, std::nullopt};
  const Disassembly second = DisassembleImage(nops, {.data = {{0x7001, 0x7001}}});
  ASSERT_EQ(second.lines.size(), 3u);
  EXPECT_EQ(second.lines[1].note, "a path runs into data here");
  EXPECT_EQ(second.lines[2].content, LineContent::Data);
  // Without an execute address or an entry, the code starts at the image.
  EXPECT_EQ(second.summary.entries, std::vector<uint16_t>{0x7000});
}

TEST_F(FlowFollowing, EntriesStartPathsOfTheirOwn) {
  const ProgramImage image{0x7000, {0xF7, 0x41, 0x42, 0xF8, 0xF7}, 0x7000};
  const Disassembly plain = DisassembleImage(image);
  ASSERT_EQ(plain.lines.size(), 2u);
  EXPECT_EQ(plain.lines[1].operands, "&H41,&H42,&HF8,&HF7");
  EXPECT_EQ(plain.lines[1].characters, "AB..");
  const Disassembly entered = DisassembleImage(image, {.entries = {0x7003}});
  ASSERT_EQ(entered.lines.size(), 4u);
  EXPECT_EQ(entered.lines[2].label, "L7003");
  EXPECT_EQ(entered.lines[2].mnemonic, "NOP");
}

// What a symbol file gives: names for addresses inside and outside the
// image, constants, a code range that no path reaches and a data range.
TEST_F(FlowFollowing, NamesAndRangesSteerTheOutput) {
  const ProgramImage image = Image(
      "        ORG     &H7000\n"
      "        START   MAIN\n"
      "MAIN:   CAL     &H1234\n"
      "        PRE     IX,TABLE\n"
      "        RTN\n"
      "TABLE:  DB      \"ABCDEF\"\n"
      "HELP:   NOP\n"
      "        RTN\n");
  DisassemblyRequest request{.code = {{0x700E, 0x700F}}, .data = {{0x7008, 0x700D}}};
  request.names = {{0x7000, "MAIN"},    {0x7008, "TABLE"}, {0x700E, "HELP"},
                   {0x1234, "ROMCALL"}, {0x7007, "IX"},    {0x700F, "L7000"}};
  request.constants = {{"COUNT", 5}, {"main", 1}};
  EXPECT_EQ(FormatSource(image, DisassembleImage(image, request)),
            "ROMCALL: EQU     &H1234\n"
            "COUNT:  EQU     &H0005\n"
            "        ORG     &H7000\n"
            "        START   MAIN\n"
            "MAIN:   CAL     ROMCALL                 ; 7000: 77 34 12\n"
            "        PRE     IX,TABLE                ; 7003: D6 00 08 70\n"
            "        RTN                             ; 7007: F7\n"
            "TABLE:  DB      \"ABCDEF\"                ; 7008: 41 42 43 44 45 46\n"
            "HELP:   NOP                             ; 700E: F8\n"
            "        RTN                             ; 700F: F7\n");
  EXPECT_TRUE(RoundTrips(image, request));
}

}  // namespace
}  // namespace hd61700
