#include "mc/cycles.h"

#include <gtest/gtest.h>

namespace hd61700 {
namespace {

struct CyclesCase {
  uint8_t opcode;
  const char* form;  // for the failure message
  uint8_t base;      // without the optional jump
  uint8_t perByte;   // per byte of the count, or per further byte of a block
};

// The charge of every form of each opcode by where its data lie: registers,
// an immediate, memory through a pair, memory through IX or IZ; the
// optional jump adds 3.
const CyclesCase kCyclesCases[] = {
    {0x08, "AD $d,$s", 6, 0},
    {0x88, "ADW $d,$s", 11, 0},
    {0x48, "AD $d,n", 6, 0},
    {0xC8, "ADBM $d,$s,n", 5, 5},
    {0xCC, "ANM $d,$s,n", 3, 3},
    {0x3C, "AD (IX+$o),$r", 12, 0},
    {0x7C, "AD (IX+n),$r", 12, 0},
    {0xBC, "ADW (IX+$o),$r", 18, 0},
    {0x42, "LD $r,n", 6, 0},
    {0x51, "ST n,$r", 11, 0},
    {0xD1, "LDW $r,nn", 14, 0},
    {0x10, "ST $r,($p)", 11, 0},
    {0x90, "STW $r,($p)", 14, 0},
    {0x50, "ST n,($SX)", 11, 0},
    {0xD0, "STW nn,($SX)", 14, 0},
    {0x24, "STD $r,(IX+$o)", 9, 0},
    {0xA4, "STDW $r,(IX+$o)", 12, 0},
    {0xE0, "STM $r,(IX+$o),n", 8, 3},
    {0xE4, "STDM $r,(IX+$o),n", 6, 3},
    {0x12, "STL $r", 14, 0},
    {0x52, "STL n", 15, 0},
    {0xD2, "STLM $r,n", 6, 8},
    {0xE6, "PHSM $r,n", 6, 3},
    {0xEE, "PPSM $r,n", 8, 3},
    {0x37, "JP nn", 6, 0},
    {0xB7, "JR r", 6, 0},
    {0xDE, "JP $r", 8, 0},
    {0xDF, "JP ($r)", 8, 0},
    {0xD8, "BUP", 12, 6},
    {0x5C, "SUP n", 12, 6},
};

TEST(Cycles, ByWidthDataPlaceAndOptionalJump) {
  for (const CyclesCase& c : kCyclesCases) {
    int forms = 0;
    for (const InstructionEntry& entry : InstructionTable) {
      if (entry.opcode != c.opcode) {
        continue;
      }
      ++forms;
      const EntryCycles cycles = CyclesOf(entry);
      const uint8_t jump = HasRole(entry, OperandRole::JumpAfter) ? 3 : 0;
      EXPECT_EQ(cycles.base, c.base + jump) << c.form << " " << int{entry.secondByteTemplate};
      if (c.perByte != 0) {
        EXPECT_EQ(cycles.perByte, c.perByte) << c.form;
      }
    }
    EXPECT_GT(forms, 0) << c.form;
  }
}

}  // namespace
}  // namespace hd61700
