#include "reference/instruction_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mc/instruction_table.h"

namespace hd61700 {
namespace {

std::string CommittedReference() {
  std::ifstream file(std::string(HD61700_SOURCE_DIR) + "/docs/instructions.md", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Making the reference takes seconds (the dialect spellings ask the
// translation about every name the editors list), under the sanitizers
// minutes: this test makes it, and the tests below read the committed file,
// which this test holds to what the tables give.
TEST(InstructionReference, CommittedFileIsWhatTheTablesGive) {
  EXPECT_TRUE(CommittedReference() == InstructionReference())
      << "docs/instructions.md is out of date: run 'cmake --build --preset dev --target "
         "hd61700_instruction_reference && build/dev/hd61700_instruction_reference "
         "docs/instructions.md' in the repository's top folder and commit the result";
}

// Each form's example is written so that the assembler picks that very form:
// otherwise its row would show another form's bytes.
TEST(InstructionReference, EveryExampleAssemblesToItsOwnForm) {
  for (uint16_t index = 0; index < kInstructionCount; ++index) {
    const FormExample example = ExampleOf(index);
    EXPECT_EQ(example.assembled.error.code, ErrorCode::Ok) << example.line;
    EXPECT_EQ(example.assembled.instruction.entryIndex, index) << example.line;
    EXPECT_EQ(example.assembled.length, InstructionTable[index].length) << example.line;
  }
}

// Rows worked out by hand from the processor's documentation: the opcode,
// byte 1 (jump bit, selector or sign, register), the further bytes, the
// cycles, the flags and the index and stack registers.
TEST(InstructionReference, RowsAgreeWithTheProcessorDocumentation) {
  const std::string reference = CommittedReference();
  const char* const rows[] = {
      // 08: selector 3 (bits 6..5) and $2; $5 in byte 2.
      "| `$r,$r` | `AD $2,$5` | 08 62 05 | 3 | 6 | Z C LZ UZ | - |",
      // The short form: selector 0 reaches the register SX names.
      "| `$r,$SX` | `AD $2,$SX` | 08 02 | 2 | 6 | Z C LZ UZ | - |",
      // The jump after the operation: bit 7, the displacement from the
      // last byte &H7003 to &H7010, three cycles more.
      "| `$r,$r,JR label` | `AD $2,$5,&H7010` | 08 E2 05 0D | 4 | 9 | Z C LZ UZ | - |",
      "| `$r,(IX+$r)` | `LDD $2,(IX+$5)` | 2C 62 05 | 3 | 9 | - | IX ends at the last byte |",
      // IZ is the odd opcode; the sign is bit 7.
      "| `$r,(IZ-$r)` | `STIW $2,(IZ-$5)` | A3 E2 05 | 3 | 14 | - | IZ ends one past the last "
      "byte |",
      "| `$r` | `PHSW $2` | A6 02 | 2 | 15 | - | the pair $r-1,$r; SS -2 |",
      // The count 3 is 2 in bits 7..5 of byte 2.
      "| `$r,c` | `PPSM $2,3` | EE 02 40 | 3 | 3c+8 | - | SS +c |",
      "| `$r,$r,c` | `ADBM $2,$5,3` | C8 62 45 | 3 | 5c+5 | Z C LZ UZ | - |",
      "| `$r,c` | `DIDM $2,3` | DA 02 40 | 3 | 5c+3 | Z C LZ UZ | $r-c+1 to $r |",
      "| `$r` | `RODW $2` | 98 02 | 2 | 14 | Z C LZ UZ | the pair $r-1,$r |",
      "| `nn` | `CAL &H7010` | 77 10 70 | 3 | 12 | - | SS -2 (the return address) |",
      "| `NZ,nn` | `CAL NZ,&H7010` | 74 10 70 | 3 | 6; 12 taken | - | SS -2 (the return address) "
      "when taken |",
      "| `label` | `JR &H7010` | B7 0F | 2 | 6 | - | - |",
      "| - | `RTN` | F7 | 1 | 6 | - | SS +2 (the return address) |",
      "| - | `TRP` | FF | 1 | 12 | - | SS -2 (the return address) |",
      "| `n` | `BUPS &H41` | 58 41 | 2 | 12+6k | Z C LZ UZ | - |",
      "| `n` | `PFL &H41` | 54 40 41 | 3 | 6 | Z C LZ UZ from the operand | - |",
      "| - | `OFF` | FE | 1 | 6 | APO | - |",
  };
  for (const char* row : rows) {
    EXPECT_NE(reference.find(row), std::string::npos) << row;
  }
}

TEST(InstructionReference, NamesTheDialectsSpellings) {
  const std::string reference = CommittedReference();
  EXPECT_NE(reference.find("### LDD\n\nLoads from memory through IX or IZ, downward, moving it "
                           "down.\n\n- KC: `LDM` with at most two operands.\n"),
            std::string::npos);
  EXPECT_NE(
      reference.find("### STL\n\nWrites to the display controller.\n\n- EU: `OCB`; not `STL`, "
                     "which is STM there.\n"),
      std::string::npos);
  EXPECT_NE(reference.find("- EU: `BUP` with an immediate operand.\n"), std::string::npos);
}

}  // namespace
}  // namespace hd61700
