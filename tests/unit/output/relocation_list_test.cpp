/*
 * Feeds assembled statements to a relocation list, closes it and compares the whole file with the
 * expected text. The file starts with the execution offset and &HFFFF, continues with one pair per
 * relocatable word (its place, then the address it holds, both relative to the program start) and
 * ends with a closing value. In these tests that value is the image offset plus 6 plus 4 for each
 * pair. The calls have a fixed order: Open, the entries, Finish, Close, and only then reading the
 * file.
 */
#include "output/relocation_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

namespace hd61700 {
namespace {

// Binary mode keeps the \r\n line ends that the tests compare. A file that cannot be opened reads
// as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RelocationListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the file after the running test keeps the tests of this fixture from writing to the
    // same file.
    path_ = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            ".roc";
    ASSERT_TRUE(list_.Open(path_));
    symbols_.InsertSymbol("INSIDE", 0x180, Address);
    // LAST and BEYOND sit on either side of the program's end at 0x200, and BEFORE is one below
    // its start.
    symbols_.InsertSymbol("LAST", 0x1FF, Address);
    symbols_.InsertSymbol("BEYOND", 0x200, Address);
    symbols_.InsertSymbol("BEFORE", 0x0FF, Address);
    // COUNT has the same value as INSIDE, so only its being a Constant can keep it out of the
    // list.
    symbols_.InsertSymbol("COUNT", 0x180, Constant);
  }
  void TearDown() override { std::remove(path_.c_str()); }

  // The program occupies [&H100, &H200) unless a test says otherwise.
  void Record(const RelocationStatement& statement, uint32_t start = 0x100, uint32_t size = 0x100) {
    list_.WriteRelocationEntries(statement, start, size, eval_);
  }

  // Closes the list and returns the whole file as written.
  std::string FinishedFile(uint32_t imageOffset, bool startGiven = false, uint32_t execute = 0,
                           uint32_t start = 0x100) {
    // Finish needs the list still open, and the file is read only after Close, when buffered
    // output has been written. A test can therefore call this once, after its last Record.
    list_.Finish(imageOffset, startGiven, execute, start);
    list_.Close();
    return ReadBytes(path_);
  }

  std::string path_;
  RelocationList list_;
  SymbolList symbols_;
  // The initialiser uses symbols_, which therefore has to be declared earlier: members are
  // initialised in declaration order.
  EvalContext eval_{symbols_, 1};
  std::array<uint8_t, kEmitBufferSize> emit_{};
};

RelocationStatement Dw(uint16_t address, std::vector<std::string_view> operands) {
  RelocationStatement statement;
  statement.kind = KindDw;
  statement.operands = std::move(operands);
  statement.statementAddress = address;
  // Each operand takes two bytes, so three give a length of 6. The size comes from the statement
  // because the parameter has been moved from.
  statement.statementLength = static_cast<uint32_t>(2 * statement.operands.size());
  return statement;
}

TEST_F(RelocationListTest, ListsTheJumpOfTheExampleProgram) {
  symbols_.InsertSymbol("LOOP", 0x104, Address);
  emit_ = {0x37, 0x04, 0x01};
  RelocationStatement jump;
  jump.operands = {"LOOP"};
  jump.emit = &emit_;
  jump.statementAddress = 0x108;
  jump.statementLength = 3;
  // The jump at 0x108 has its address one byte in, so its place is 0x109 - 0x100 = 9, and LOOP
  // gives 0x104 - 0x100 = 4. The closing value is 16 + 6 + 4 = 0x1A.
  Record(jump, 0x100, 16);
  EXPECT_EQ(FinishedFile(16, true, 0x104),
            "DW &H0004\r\nDW &HFFFF\r\nDW &H0009,&H0004\r\nDW &H001A\r\n");
}

TEST_F(RelocationListTest, ListWithoutReferencesHasThreeLines) {
  // &H180 lies inside the program, yet a plain number is not listed, and neither is a constant.
  Record(Dw(0x100, {"1", "COUNT", "&H180"}));
  EXPECT_EQ(FinishedFile(10), "DW &H0000\r\nDW &HFFFF\r\nDW &H0010\r\n");
}

TEST_F(RelocationListTest, DwOperandsSitTwoBytesApart) {
  Record(Dw(0x110, {"1", "INSIDE", "2"}));
  // BEYOND and BEFORE are left out but still take up their two bytes, so LAST is found at 0x124
  // and listed as 0x24.
  Record(Dw(0x120, {"INSIDE+4", "BEYOND", "LAST", "BEFORE"}));
  EXPECT_EQ(FinishedFile(0x40),
            "DW &H0000\r\nDW &HFFFF\r\n"
            "DW &H0012,&H0080\r\n"
            "DW &H0020,&H0084\r\n"
            "DW &H0024,&H00FF\r\n"
            "DW &H0052\r\n");
}

// The address field starts at byte 1 in JP and CAL and at byte 2 in LDW and PRE, hence 0x31 and
// 0x32 for a statement at 0x130. Rows with a neighbouring opcode still use INSIDE, so that only
// the opcode can exclude them.
TEST_F(RelocationListTest, OnlyAbsoluteAddressFormsOfInstructionsAreListed) {
  struct Case {
    const char* name;
    std::array<uint8_t, 4> bytes;
    uint32_t length;
    std::vector<std::string_view> operands;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"JP to a label", {0x37, 0x80, 0x01}, 3, {"INSIDE"}, "DW &H0031,&H0080\r\n"},
      {"JP to a number", {0x37, 0x00, 0x01}, 3, {"&H0100"}, std::nullopt},
      {"JP to a constant", {0x37, 0x80, 0x01}, 3, {"COUNT"}, std::nullopt},
      {"JP outside the program", {0x37, 0x00, 0x02}, 3, {"BEYOND"}, std::nullopt},
      {"conditional JP", {0x30, 0x80, 0x01}, 3, {"Z", "INSIDE"}, "DW &H0031,&H0080\r\n"},
      {"last conditional JP", {0x36, 0x80, 0x01}, 3, {"NC", "INSIDE"}, "DW &H0031,&H0080\r\n"},
      {"CAL", {0x77, 0xFF, 0x01}, 3, {"LAST"}, "DW &H0031,&H00FF\r\n"},
      {"conditional CAL", {0x70, 0x80, 0x01}, 3, {"Z", "INSIDE"}, "DW &H0031,&H0080\r\n"},
      {"last conditional CAL", {0x76, 0x80, 0x01}, 3, {"NC", "INSIDE"}, "DW &H0031,&H0080\r\n"},
      {"LDW", {0xD1, 0x02, 0x80, 0x01}, 4, {"$2", "INSIDE"}, "DW &H0032,&H0080\r\n"},
      {"PRE IX", {0xD6, 0x00, 0x80, 0x01}, 4, {"IX", "INSIDE"}, "DW &H0032,&H0080\r\n"},
      {"PRE IZ", {0xD7, 0x20, 0x80, 0x01}, 4, {"IZ", "INSIDE"}, "DW &H0032,&H0080\r\n"},
      {"byte after JP", {0x38, 0x80, 0x01}, 3, {"INSIDE"}, std::nullopt},
      {"byte before JP", {0x2F, 0x80, 0x01}, 3, {"INSIDE"}, std::nullopt},
      {"byte after CAL", {0x78, 0x80, 0x01}, 3, {"INSIDE"}, std::nullopt},
      {"other instruction", {0x42, 0x05, 0x80}, 3, {"$5", "INSIDE"}, std::nullopt},
      {"missing field", {0x30, 0x80, 0x01}, 3, {"Z"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = path_ + ".case";
    // Each case gets its own list, because a pair left over from an earlier case would change both
    // the text and the closing value.
    RelocationList list;
    ASSERT_TRUE(list.Open(path));
    emit_.fill(0);
    std::copy(c.bytes.begin(), c.bytes.end(), emit_.begin());
    RelocationStatement statement;
    statement.operands = c.operands;
    statement.emit = &emit_;
    statement.statementAddress = 0x130;
    statement.statementLength = c.length;
    list.WriteRelocationEntries(statement, 0x100, 0x100, eval_);
    list.Finish(0x100, false, 0, 0x100);
    list.Close();
    // One pair adds 4 to the closing value: 0x100 + 6 is 0x106, and with a pair 0x10A.
    const std::string closing = c.line ? "DW &H010A\r\n" : "DW &H0106\r\n";
    EXPECT_EQ(ReadBytes(path), "DW &H0000\r\nDW &HFFFF\r\n" + c.line.value_or("") + closing);
    std::remove(path.c_str());
  }
}

TEST_F(RelocationListTest, ProgramEndingAtTheTopOfMemoryKeepsItsPairs) {
  symbols_.InsertSymbol("TOP", 0xFFF0, Address);
  // The program's end is 0xFF00 + 0x100 = 0x10000, which does not fit in 16 bits. Cut down to 16
  // bits it would be 0, and TOP would seem to lie outside.
  Record(Dw(0xFF10, {"TOP"}), 0xFF00, 0x100);
  EXPECT_EQ(FinishedFile(0x100, true, 0xFF00, 0xFF00),
            "DW &H0000\r\nDW &HFFFF\r\nDW &H0010,&H00F0\r\nDW &H010A\r\n");
}

TEST_F(RelocationListTest, ClosingValueMayNeedMoreThanFourDigits) {
  // 0x10000 + 6 needs five hexadecimal digits, so four is a minimum width and not a limit.
  EXPECT_EQ(FinishedFile(0x10000, true, 0x20, 0), "DW &H0020\r\nDW &HFFFF\r\nDW &H10006\r\n");
}

}  // namespace
}  // namespace hd61700
