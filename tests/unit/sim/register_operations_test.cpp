// Register arithmetic, logic, shifts and their flags, one instruction a case.
// F is the stored byte: bit 7 set = result not zero, 6 carry, 5 low nibble
// not zero, 4 high nibble not zero, 3 the power switch (set throughout).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sim/step.h"
#include "sim_fixture.h"

namespace hd61700::sim {
namespace {

using Values = std::vector<std::pair<unsigned, uint8_t>>;  // register, value

// Each row is applied to a fresh machine: `before` is laid over zeroed main registers, `code` is
// executed once, and the remaining fields are compared. Rows are filled by position, so the field
// order must match the table.
struct RegisterCase {
  const char* name;
  // Placed from 0x7000 on. Its size also gives the expected PC, so a trailing byte the instruction
  // does not consume fails the row.
  std::vector<uint8_t> code;
  Values before;
  // Only the registers listed here are compared. A row that must prove nothing was written repeats
  // the start value, as the ADC row does with $1 = 0x80 although the sum is 0x00.
  Values after;
  uint8_t flags;
  uint32_t cycles;
  // Last and defaulted, so a row gives it only when the incoming flags matter: AN starts from 0x48
  // to show the carry going away, LD from 0xF8 to show that F survives.
  uint8_t flagsBefore = 0x08;
};

// In byte 2 the low five bits name the first register and the upper three select the second
// operand or the kind of shift: 0x61 is register 1 with selector 3. In a multi-byte result, bit 7
// and the nibble bits can come from different bytes: SBBM yields 99 99 00, so F = 0x88 has bit 7
// from the lower bytes and clear nibble bits from the last. Multi-register downward shifts name
// the highest register and finish on the lowest: BIDW turns 0x0102 into 0x0081 and takes its
// nibble bits from $31 = 0x81.
const RegisterCase kRegisterCases[] = {
    // 8-bit, the second register in byte 2 (AD $1,$2 and the like).
    {"AD carries out to zero", {0x08, 0x61, 0x02}, {{1, 0xFF}, {2, 0x01}}, {{1, 0x00}}, 0x48, 6},
    {"SB borrows from the high nibble",
     {0x09, 0x61, 0x02},
     {{1, 0x10}, {2, 0x01}},
     {{1, 0x0F}},
     0xA8,
     6},
    {"SB borrows out", {0x09, 0x61, 0x02}, {{1, 0x00}, {2, 0x01}}, {{1, 0xFF}}, 0xF8, 6},
    {"ADC compares without writing",
     {0x00, 0x61, 0x02},
     {{1, 0x80}, {2, 0x80}},
     {{1, 0x80}},
     0x48,
     6},
    {"SBC of equal values", {0x01, 0x61, 0x02}, {{1, 0x05}, {2, 0x05}}, {{1, 0x05}}, 0x08, 6},
    {"AN clears the carry", {0x0C, 0x61, 0x02}, {{1, 0xF0}, {2, 0x0F}}, {{1, 0x00}}, 0x08, 6, 0x48},
    {"NA sets the carry", {0x0D, 0x61, 0x02}, {{1, 0xFF}, {2, 0xFF}}, {{1, 0x00}}, 0x48, 6},
    {"OR sets the carry", {0x0E, 0x61, 0x02}, {{1, 0x00}, {2, 0x00}}, {{1, 0x00}}, 0x48, 6},
    {"XR", {0x0F, 0x61, 0x02}, {{1, 0x5A}, {2, 0xFF}}, {{1, 0xA5}}, 0xB8, 6},
    {"XRC writes nothing", {0x07, 0x61, 0x02}, {{1, 0x5A}, {2, 0x5A}}, {{1, 0x5A}}, 0x08, 6},
    {"LD leaves the flags", {0x02, 0x61, 0x02}, {{1, 0x00}, {2, 0x7E}}, {{1, 0x7E}}, 0xF8, 6, 0xF8},
    {"ADB carries decimally", {0x0A, 0x61, 0x02}, {{1, 0x99}, {2, 0x01}}, {{1, 0x00}}, 0x48, 6},
    {"SBB borrows decimally", {0x0B, 0x61, 0x02}, {{1, 0x00}, {2, 0x01}}, {{1, 0x99}}, 0xF8, 6},
    {"AD immediate", {0x48, 0x01, 0x80}, {{1, 0x80}}, {{1, 0x00}}, 0x48, 6},
    {"ANC immediate writes nothing", {0x44, 0x01, 0x0F}, {{1, 0xF0}}, {{1, 0xF0}}, 0x08, 6},
    {"AD $1,$SY reads the register SY names",
     {0x08, 0x21},
     {{1, 0x01}, {30, 0x02}},
     {{1, 0x03}},
     0xA8,
     6},
    // 16-bit pairs.
    {"ADW of the pair $31,$0",
     {0x88, 0x7F, 0x02},
     {{31, 0xFF}, {0, 0x00}, {2, 0x01}, {3, 0x00}},
     {{31, 0x00}, {0, 0x01}},
     0xA8,
     11},
    {"SBW borrows out",
     {0x89, 0x61, 0x03},
     {{1, 0x00}, {2, 0x00}, {3, 0x01}, {4, 0x00}},
     {{1, 0xFF}, {2, 0xFF}},
     0xF8,
     11},
    {"ANW to zero",
     {0x8C, 0x61, 0x03},
     {{1, 0xF0}, {2, 0x0F}, {3, 0x0F}, {4, 0xF0}},
     {{1, 0x00}, {2, 0x00}},
     0x08,
     11},
    {"ORCW writes nothing",
     {0x86, 0x61, 0x03},
     {{1, 0x00}, {2, 0x00}, {3, 0x00}, {4, 0x01}},
     {{1, 0x00}, {2, 0x00}},
     0xE8,
     11},
    {"LDW $5,$4 copies a byte at a time",
     {0x82, 0x65, 0x04},
     {{4, 0x11}, {5, 0x22}, {6, 0x33}},
     {{5, 0x11}, {6, 0x11}},
     0x08,
     11},
    {"SBBW counts a borrow with zero bytes as not zero",
     {0x8B, 0x61, 0x03},
     {{1, 0x00}, {2, 0x00}, {3, 0xA0}, {4, 0x9F}},
     {{1, 0x00}, {2, 0x00}},
     0xC8,
     11},
    // Multi-byte runs.
    {"ANM runs past $31 to $0",
     {0xCC, 0x7E, 0x62},
     {{30, 0xFF}, {31, 0xFF}, {0, 0xFF}, {1, 0x0F}, {2, 0x0F}, {3, 0xF0}, {4, 0x00}, {5, 0xFF}},
     {{30, 0x0F}, {31, 0xF0}, {0, 0x00}, {1, 0x0F}},
     0xA8,
     15},
    {"SBBM immediate subtracts from the lowest byte",
     {0xCB, 0x08, 0x41},
     {{8, 0x00}, {9, 0x00}, {10, 0x01}},
     {{8, 0x99}, {9, 0x99}, {10, 0x00}},
     0x88,
     20},
    {"ADBM loses a carry into a source byte FF",
     {0xC8, 0x61, 0x23},
     {{1, 0x99}, {2, 0x00}, {3, 0x01}, {4, 0xFF}},
     {{1, 0x00}, {2, 0x00}},
     0x08,
     15},
    {"ADBM with a count field of 0 does one byte",
     {0xC8, 0x61, 0x03},
     {{1, 0x58}, {2, 0x11}, {3, 0x67}, {4, 0x22}},
     {{1, 0x25}, {2, 0x11}},
     0xF8,
     10},
    // Shifts, rotates, negate, complement.
    {"ROD takes the carry in and shifts bit 0 out",
     {0x18, 0x01},
     {{1, 0x01}},
     {{1, 0x00}},
     0x48,
     6},
    {"BIU shifts bit 7 out", {0x18, 0x61}, {{1, 0x80}}, {{1, 0x00}}, 0x48, 6},
    {"DID", {0x1A, 0x01}, {{1, 0x5A}}, {{1, 0x05}}, 0xA8, 6},
    {"BYU clears the byte and the carry", {0x1A, 0x61}, {{1, 0x5A}}, {{1, 0x00}}, 0x08, 6, 0x48},
    {"CMP of 0 has no carry", {0x1B, 0x01}, {{1, 0x00}}, {{1, 0x00}}, 0x08, 6},
    {"CMP of 1", {0x1B, 0x01}, {{1, 0x01}}, {{1, 0xFF}}, 0xF8, 6},
    {"INV always carries", {0x1B, 0x41}, {{1, 0xFF}}, {{1, 0x00}}, 0x48, 6},
    {"slot 1 of CMP/INV reads as CMP", {0x1B, 0x21}, {{1, 0x01}}, {{1, 0xFF}}, 0xF8, 6},
    {"BIDW $0 shifts the pair $31,$0",
     {0x98, 0x40},
     {{31, 0x02}, {0, 0x01}},
     {{31, 0x81}, {0, 0x00}},
     0xB8,
     14},
    {"BYDW moves the named byte down",
     {0x9A, 0x45},
     {{4, 0x11}, {5, 0x22}},
     {{4, 0x22}, {5, 0x00}},
     0xB8,
     14},
    {"DIUW", {0x9A, 0x24}, {{4, 0x11}, {5, 0x22}}, {{4, 0x10}, {5, 0x21}}, 0xB8, 14},
    {"BYUM",
     {0xDA, 0x62, 0x40},
     {{2, 0x11}, {3, 0x22}, {4, 0x33}},
     {{2, 0x00}, {3, 0x11}, {4, 0x22}},
     0xB8,
     18},
    {"BYDM",
     {0xDA, 0x44, 0x40},
     {{2, 0x11}, {3, 0x22}, {4, 0x33}},
     {{2, 0x22}, {3, 0x33}, {4, 0x00}},
     0xB8,
     18},
    {"INVM over eight bytes",
     {0xDB, 0x40, 0xE0},
     {{0, 0xFF}, {7, 0x0F}},
     {{0, 0x00}, {1, 0xFF}, {7, 0xF0}},
     0xD8,
     43},
};

TEST(RegisterOperations, ResultsFlagsAndCycles) {
  for (const RegisterCase& c : kRegisterCases) {
    // A new machine for each row keeps the registers, flags and PC of one instruction from
    // reaching the next.
    auto m = ExampleMachine();
    m->f = c.flagsBefore;
    for (const auto& [reg, value] : c.before) {
      m->r[reg] = value;
    }
    // Put takes a braced list, which a vector cannot be turned into, so the bytes go in singly.
    for (size_t i = 0; i < c.code.size(); ++i) {
      Put(*m, static_cast<uint16_t>(0x7000 + i), {c.code[i]});
    }
    const StepResult result = Step(*m);
    // ASSERT leaves the whole test, so a row that stops hides the rows after it; the EXPECTs below
    // let the loop go on.
    ASSERT_EQ(result.stop, StopReason::None) << c.name;
    EXPECT_EQ(result.cycles, c.cycles) << c.name;
    for (const auto& [reg, value] : c.after) {
      EXPECT_EQ(m->r[reg], value) << c.name << ": $" << reg;
    }
    EXPECT_EQ(m->f, c.flags) << c.name;
    // This checks the instruction length: two bytes must end at 0x7002, three at 0x7003.
    EXPECT_EQ(m->pc, 0x7000 + c.code.size()) << c.name;
  }
}

// LDM copies 1 to 8 bytes (the count field 0 to 7) and nothing beyond.
TEST(RegisterOperations, LoadMultipleCopiesEachCount) {
  for (unsigned n = 1; n <= 8; ++n) {
    auto m = ExampleMachine();
    for (unsigned i = 0; i < 8; ++i) {
      m->r[8 + i] = static_cast<uint8_t>(0xA0 + i);
    }
    // The top three bits hold n - 1, above source register 8: n = 3 gives 0x48 and n = 8 gives
    // 0xE8.
    Put(*m, 0x7000, {0xC2, 0x70, static_cast<uint8_t>((n - 1) << 5 | 8)});  // LDM $16,$8,n
    EXPECT_EQ(StepTimes(*m, 1), 5 * n + 5) << n;
    for (unsigned i = 0; i < 8; ++i) {
      // Targets from n on must still be 0, which exposes a copy that runs too far; no source byte
      // is 0, so the two cannot be confused.
      EXPECT_EQ(m->r[16 + i], i < n ? 0xA0 + i : 0) << "count " << n << " byte " << i;
    }
  }
}

}  // namespace
}  // namespace hd61700::sim
