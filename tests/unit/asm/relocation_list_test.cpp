/*
 * Writes relocation lists to a scratch file and compares the complete text. The calls run in a
 * fixed order: open, record references, finish, close, read. A list holds the execute offset,
 * &HFFFF, one line for each kept pair of offsets from the program's start, and a closing value of
 * the image offset plus 6 plus 4 for each pair.
 */
#include "asm/relocation_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

class RelocationListTest : public ScratchDirectory {
 protected:
  void SetUp() override { ASSERT_TRUE(list_.Open(PathOf("prog.roc"))); }

  // The program occupies [&H100, &H200) unless a test says otherwise.
  void Record(std::vector<AddressReference> references, uint32_t start = 0x100,
              uint32_t size = 0x100) {
    list_.WriteRelocationEntries(references, start, size);
  }

  // Closes the list and returns the whole file as written.
  std::string FinishedFile(uint32_t imageOffset, bool startGiven = false, uint32_t execute = 0,
                           uint32_t start = 0x100) {
    // The execute offset is known only at this call though it heads the file, so tests compare
    // finished files.
    list_.Finish(imageOffset, startGiven, execute, start);
    list_.Close();
    return ReadFile("prog.roc");
  }

  RelocationList list_;
};

TEST_F(RelocationListTest, ListsTheJumpOfTheExampleProgram) {
  // 0x109 and 0x104 become offsets 9 and 4, and the closing value is 16 + 6 + 4 = 0x1A.
  Record({{0x109, 0x104}}, 0x100, 16);
  EXPECT_EQ(FinishedFile(16, true, 0x104),
            "DW &H0004\r\nDW &HFFFF\r\nDW &H0009,&H0004\r\nDW &H001A\r\n");
}

TEST_F(RelocationListTest, ListWithoutReferencesHasThreeLines) {
  Record({});
  EXPECT_EQ(FinishedFile(10), "DW &H0000\r\nDW &HFFFF\r\nDW &H0010\r\n");
}

TEST_F(RelocationListTest, OnlyAddressesInsideTheProgramAreListed) {
  // The end is exclusive: 0x1FF is kept and 0x200 dropped.
  Record({{0x112, 0x180}, {0x120, 0x184}, {0x122, 0x200}, {0x124, 0x1FF}, {0x126, 0x0FF}});
  EXPECT_EQ(FinishedFile(0x40),
            "DW &H0000\r\nDW &HFFFF\r\n"
            "DW &H0012,&H0080\r\n"
            "DW &H0020,&H0084\r\n"
            "DW &H0024,&H00FF\r\n"
            "DW &H0052\r\n");
}

TEST_F(RelocationListTest, ProgramEndingAtTheTopOfMemoryKeepsItsPairs) {
  // The end is 0x10000, which needs more than 16 bits.
  Record({{0xFF10, 0xFFF0}}, 0xFF00, 0x100);
  EXPECT_EQ(FinishedFile(0x100, true, 0xFF00, 0xFF00),
            "DW &H0000\r\nDW &HFFFF\r\nDW &H0010,&H00F0\r\nDW &H010A\r\n");
}

TEST_F(RelocationListTest, ClosingValueMayNeedMoreThanFourDigits) {
  EXPECT_EQ(FinishedFile(0x10000, true, 0x20, 0), "DW &H0020\r\nDW &HFFFF\r\nDW &H10006\r\n");
}

}  // namespace
}  // namespace hd61700
