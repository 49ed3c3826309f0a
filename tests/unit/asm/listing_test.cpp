/*
 * Checks the exact text of an assembly listing, both in the file and in the console echo.
 * Statements are split from source text, paired with a hand-made result in place of a real
 * assembly, and passed to a Listing that writes into a scratch directory. A table run as a
 * parameterized test covers the column layout, and separate tests cover wide line numbers, the
 * echo and the listing controls. The Listing lives in an inner block in each test, so it is
 * destroyed before the file is read back.
 */
#include "asm/listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

// One listed statement: its source text, what processing made of it, and
// the exact listing text.
struct ColumnCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  const char* source;
  StatementKind kind;
  // Set apart from bytes because the two can differ: DS 6 has length 6 and no bytes given, and is
  // listed as six zeros, while ORG has length 16 and shows none.
  uint32_t length;
  std::vector<uint8_t> bytes;
  bool tabLayout;
  const char* expected;
};

class ListingColumns : public ScratchDirectory, public testing::WithParamInterface<ColumnCase> {};

TEST_P(ListingColumns, PlaceEachPartInItsColumn) {
  const ColumnCase& c = GetParam();
  Statement statement;
  ASSERT_EQ(SplitStatement(c.source, statement), ErrorCode::Ok);
  StatementResult result;
  result.kind = c.kind;
  result.address = 0x7000;
  result.length = c.length;
  // Included data has its own container. Other bytes are copied over existing elements of code,
  // which std::copy does not enlarge, so a case must not have more bytes than code holds.
  if (c.kind == StatementKind::Incbin) {
    result.includedData = c.bytes;
  } else {
    std::copy(c.bytes.begin(), c.bytes.end(), result.code.begin());
  }
  std::ostringstream console;
  {
    // Nothing may be read back while this object lives, as text could still be waiting in its
    // stream.
    Listing listing("prog.asm", c.tabLayout, console);
    ASSERT_TRUE(listing.Create(PathOf("prog.lst")));
    listing.ListStatement(12, result, statement);
  }
  EXPECT_EQ(ReadFile("prog.lst"), c.expected);
  // No echo was asked for, so the console must stay empty.
  EXPECT_EQ(console.str(), "");
}

// Bytes are listed four to a row, so six give 01020304 and then 0506 padded to the same width. A
// comment starts 30 characters after the mnemonic: "DB      7" is 9 long and gets 21 blanks. The
// eleven operands already reach 31, so their comment follows at once. With tabs, three bytes are
// followed by one tab, but none, one or four by two.
const ColumnCase kColumnCases[] = {
    {"BlankLine", "", StatementKind::Instruction, 0, {}, false, "00012:7000            \r\n"},
    {"CommentOnly",
     "; note",
     StatementKind::Instruction,
     0,
     {},
     false,
     "00012:7000            ; note\r\n"},
    {"ThreeByteInstruction",
     "L1: JP &H1234",
     StatementKind::Instruction,
     3,
     {0x37, 0x34, 0x12},
     false,
     "00012:7000  373412    L1:          JP      &H1234\r\n"},
    {"SixBytesContinueOnASecondLine",
     " DB 1,2,3,4,5,6",
     StatementKind::Db,
     6,
     {1, 2, 3, 4, 5, 6},
     false,
     "00012:7000  01020304               DB      1,2,3,4,5,6\r\n"
     "            0506    \r\n"},
    {"ReservedSpaceShowsZeros",
     " DS 6",
     StatementKind::Ds,
     6,
     {},
     false,
     "00012:7000  00000000               DS      6\r\n"
     "            0000    \r\n"},
    {"OrgShowsNoBytes",
     " ORG &H7000",
     StatementKind::Org,
     16,
     {},
     false,
     "00012:7000                         ORG     &H7000\r\n"},
    {"CommentAlignedAtColumnThirty",
     " DB 7 ; c",
     StatementKind::Db,
     1,
     {7},
     false,
     "00012:7000  07                     DB      7                     ; c\r\n"},
    {"CommentAfterLongOperands",
     " DB 1,2,3,4,5,6,7,8,9,10,11 ; c",
     StatementKind::Db,
     11,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     false,
     "00012:7000  01020304               DB      1,2,3,4,5,6,7,8,9,10,11; c\r\n"
     "            05060708\r\n"
     "            090A0B  \r\n"},
    {"TwelveCharacterLabelFillsItsColumn",
     "ABCDEFGHIJKL: NOP",
     StatementKind::Instruction,
     1,
     {0xF8},
     false,
     "00012:7000  F8        ABCDEFGHIJKL:NOP     \r\n"},
    {"LongerLabelShiftsTheLine",
     "ABCDEFGHIJKLMNOP: NOP",
     StatementKind::Instruction,
     1,
     {0xF8},
     false,
     "00012:7000  F8        ABCDEFGHIJKLMNOP:NOP     \r\n"},
    {"IncludedBytesAsDataRows",
     " #INCBIN (A.BIN)",
     StatementKind::Incbin,
     5,
     {1, 2, 3, 4, 5},
     false,
     "00012:7000                         #INCBIN (A.BIN)\r\n"
     "            01020304               DB      &H01,&H02,&H03,&H04\r\n"
     "            05                     DB      &H05\r\n"},
    {"TabsAfterThreeBytes",
     "L1: JP &H1234",
     StatementKind::Instruction,
     3,
     {0x37, 0x34, 0x12},
     true,
     "00012:7000  373412\tL1:\tJP\t&H1234\r\n"},
    {"TwoTabsAfterOneByte",
     " DB 7 ; c",
     StatementKind::Db,
     1,
     {7},
     true,
     "00012:7000  07\t\t\tDB\t7\t\t\t; c\r\n"},
    {"TabsWithoutBytes", "", StatementKind::Instruction, 0, {}, true, "00012:7000  \t\t\r\n"},
    {"TabContinuationRows",
     " DB 1,2,3,4,5",
     StatementKind::Db,
     5,
     {1, 2, 3, 4, 5},
     true,
     "00012:7000  01020304\t\t\tDB\t1,2,3,4,5\r\n"
     "            05\t\t\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Listing, ListingColumns, testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ListingRun : public ScratchDirectory {};

// Five digits are a minimum width: 12 is padded to 00012, while 123456 is written in full and
// moves the rest of its line right.
TEST_F(ListingRun, LineNumbersWidenPastFiveDigits) {
  Statement statement;
  std::ostringstream console;
  {
    Listing listing("prog.asm", false, console);
    ASSERT_TRUE(listing.Create(PathOf("prog.lst")));
    listing.ListStatement(123456, StatementResult{}, statement);
  }
  EXPECT_EQ(ReadFile("prog.lst"), "123456:0000            \r\n");
}

TEST_F(ListingRun, EchoIsPlainAndLeavesCommentsUnaligned) {
  Statement statement;
  ASSERT_EQ(SplitStatement(" DB 7 ; c", statement), ErrorCode::Ok);
  StatementResult result;
  result.kind = StatementKind::Db;
  result.length = 1;
  result.code[0] = 7;
  std::ostringstream console;
  {
    // The tab layout is on, yet the echo expected below uses blanks, so the setting affects the
    // file alone.
    Listing listing("prog.asm", true, console);
    ASSERT_TRUE(listing.Create(PathOf("prog.lst")));
    listing.ListStatement(1, result, statement, true);
  }
  EXPECT_EQ(console.str(), "00001:0000  07                     DB      7; c\n");
}

TEST_F(ListingRun, NolistSilencesUntilList) {
  Statement statement;
  std::ostringstream console;
  {
    Listing listing("prog.asm", false, console);
    ASSERT_TRUE(listing.Create(PathOf("prog.lst")));
    listing.ApplyControl(StatementKind::Nolist);
    // Echo is requested here, so the empty console at the end proves that Nolist silences it along
    // with the file.
    listing.ListStatement(1, StatementResult{}, statement, true);
    listing.ApplyControl(StatementKind::List);
    listing.ListStatement(2, StatementResult{}, statement);
  }
  EXPECT_EQ(ReadFile("prog.lst"), "00002:0000            \r\n");
  EXPECT_EQ(console.str(), "");
}

TEST_F(ListingRun, EjectBreaksThePageAfterTheNextListedLine) {
  Statement statement;
  std::ostringstream console;
  {
    Listing listing("prog.asm", false, console);
    ASSERT_TRUE(listing.Create(PathOf("prog.lst")));
    // The break is held back: the next line is still listed on the old page, and the form feed and
    // heading come after it. The heading shows the name given to the constructor.
    listing.ApplyControl(StatementKind::Eject);
    listing.ListStatement(1, StatementResult{}, statement);
  }
  EXPECT_EQ(ReadFile("prog.lst"),
            "00001:0000            \r\n"
            "\fHD61700 ASSEMBLER Rev 0.45 - ASSEMBLY LIST OF [prog.asm]\r\n");
}

}  // namespace
}  // namespace hd61700
