// The worked examples of the processor's execution reference, one test each:
// the start state, the bytes, and every value the reference lists after.

#include <gtest/gtest.h>

#include "sim/step.h"
#include "sim_fixture.h"

namespace hd61700::sim {
namespace {

// Raw instruction bytes are placed in a fresh machine, executed a fixed number of steps at a time,
// and the resulting registers, memory, pointers and flags are compared with literal values.
// StepTimes both executes and returns the cycles, so the cycle checks drive the tests and cannot
// be reordered or dropped without changing the state the later checks see. Registers and Bytes
// both pad with zeros to eight bytes, so comparing them covers just the registers asked for.
// Multi-byte values have their lowest byte in the lowest register or address.
TEST(WorkedExample, 01AddCarryAndNibbleFlags) {
  auto m = ExampleMachine();
  // The second instruction adds 0xC9 to the 0x38 just loaded: 0x101 leaves 0x01 and a carry.
  Put(*m, 0x7000, {0x42, 0x01, 0x38, 0x48, 0x01, 0xC9});
  EXPECT_EQ(StepTimes(*m, 2), 12u);
  EXPECT_EQ(m->r[1], 0x01);
  EXPECT_EQ(m->f, 0xE8);
  EXPECT_EQ(m->pc, 0x7006);
}

TEST(WorkedExample, 02CompareAndConditionalRelativeJump) {
  auto m = ExampleMachine();
  SetRegisters(*m, 2, {0x05, 0x07});
  // 0x05 - 0x07 borrows, so the jump at 0x7003 is taken. Its distance counts from the distance
  // byte itself: 0x7004 + 4 = 0x7008, past the load of 0x11 and onto the load of 0x22.
  Put(*m, 0x7000, {0x01, 0x62, 0x03, 0xB5, 0x04, 0x42, 0x04, 0x11, 0x42, 0x04, 0x22});
  EXPECT_EQ(StepTimes(*m, 3), 18u);
  EXPECT_EQ(m->r[2], 0x05);
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(m->r[4], 0x22);
  EXPECT_EQ(m->pc, 0x700B);
}

TEST(WorkedExample, 03BcdAddAndSubtract) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0x58, 0x67, 0x17, 0x42});
  // 58 + 67 = 125 leaves 25 and a carry. The subtraction does not take that carry in: 17 - 42
  // gives 75 with a borrow, where an extra borrow would give 74.
  Put(*m, 0x7000, {0x0A, 0x61, 0x02, 0x0B, 0x63, 0x04});
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->r[1], 0x25);
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->r[3], 0x75);
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(m->pc, 0x7006);
}

TEST(WorkedExample, 04MultiByteBcd) {
  auto m = ExampleMachine();
  SetRegisters(*m, 8, {0x99, 0x99, 0x12});
  SetRegisters(*m, 12, {0x01, 0x00, 0x00});
  // The count field 2 in 0x4C means three bytes: decimal 129999 + 1 = 130000, with the carry
  // passing through two registers.
  Put(*m, 0x7000, {0xC8, 0x68, 0x4C});
  EXPECT_EQ(StepTimes(*m, 1), 20u);
  EXPECT_EQ(Registers(*m, 8, 3), Bytes({0x00, 0x00, 0x13}));
  EXPECT_EQ(Registers(*m, 12, 3), Bytes({0x01, 0x00, 0x00}));
  EXPECT_EQ(m->f, 0xB8);
  EXPECT_EQ(m->pc, 0x7003);
}

TEST(WorkedExample, 05aWordAdd) {
  auto m = ExampleMachine();
  SetRegisters(*m, 2, {0xFF, 0x7F, 0x01, 0x00});
  Put(*m, 0x7000, {0x88, 0x62, 0x04});
  EXPECT_EQ(StepTimes(*m, 1), 11u);
  EXPECT_EQ(Registers(*m, 2, 2), Bytes({0x00, 0x80}));
  // 0x7FFF + 1 = 0x8000: the nibble bits describe the high byte 0x80, and there is no carry out of
  // bit 15.
  EXPECT_EQ(m->f, 0x98);
}

TEST(WorkedExample, 05bWordBcdAddCountsItsCarryAsNotZero) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0x50, 0x99, 0x50, 0x00});
  Put(*m, 0x7000, {0x8A, 0x61, 0x03});
  EXPECT_EQ(StepTimes(*m, 1), 11u);
  EXPECT_EQ(Registers(*m, 1, 2), Bytes({0x00, 0x00}));
  // 9950 + 0050 leaves two zero bytes and a carry, yet bit 7 is set; code testing for zero after
  // this add would see a nonzero result.
  EXPECT_EQ(m->f, 0xC8);
}

TEST(WorkedExample, 06IndexedStoresAndTheirUpdates) {
  auto m = ExampleMachine();
  m->ix = 0x8000;
  SetRegisters(*m, 1, {0xAA, 0xBB, 0xCC});
  // The first store leaves IX alone and writes 0x8005. The second writes 0x8001 and moves IX one
  // past it. The third subtracts first, 0x8002 - 2, and leaves IX at the address written.
  Put(*m, 0x7000, {0x60, 0x01, 0x05, 0x62, 0x02, 0x01, 0x64, 0x83, 0x02});
  EXPECT_EQ(StepTimes(*m, 1), 11u);
  EXPECT_EQ(m->ix, 0x8000);
  EXPECT_EQ(StepTimes(*m, 1), 11u);
  EXPECT_EQ(m->ix, 0x8002);
  EXPECT_EQ(StepTimes(*m, 1), 9u);
  const uint8_t expected[] = {0xCC, 0xBB, 0x00, 0x00, 0x00, 0xAA};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m->memory[0x8000 + i], expected[i]) << i;
  }
  EXPECT_EQ(m->ix, 0x8000);
  EXPECT_EQ(m->f, 0x08);
  EXPECT_EQ(m->pc, 0x7009);
}

TEST(WorkedExample, 07WordStoreUpLoadDownThroughIz) {
  auto m = ExampleMachine();
  m->iz = 0x9000;
  SetRegisters(*m, 4, {0x34, 0x12, 0x10, 0x01});
  // The store goes up from 0x9000 + 0x10 and leaves IZ after its two bytes. The load names the
  // high register $9 and goes down from 0x9012 - 1, so $9 gets 0x12, $8 gets 0x34 and IZ ends on
  // the last byte read.
  Put(*m, 0x7000, {0xA3, 0x64, 0x06, 0xAD, 0xE9, 0x07});
  EXPECT_EQ(StepTimes(*m, 1), 14u);
  EXPECT_EQ(m->iz, 0x9012);
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  EXPECT_EQ(Registers(*m, 8, 2), Bytes({0x34, 0x12}));
  EXPECT_EQ(m->iz, 0x9010);
  EXPECT_EQ(m->memory[0x9010], 0x34);
  EXPECT_EQ(m->memory[0x9011], 0x12);
  EXPECT_EQ(m->pc, 0x7006);
}

TEST(WorkedExample, 08BothStacksWordAndMultiple) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  m->us = 0x6000;
  SetRegisters(*m, 2, {0x34, 0x12});
  SetRegisters(*m, 5, {0x55, 0x66, 0x77});
  // A push names the highest register and works down, a pop names the lowest and works up. That is
  // why $3 pairs with $10 and $7 with $20, and why the byte order survives the round trip.
  Put(*m, 0x7000, {0xA6, 0x03, 0xAE, 0x0A, 0xE7, 0x07, 0x40, 0xEF, 0x14, 0x40});
  EXPECT_EQ(StepTimes(*m, 1), 15u);
  EXPECT_EQ(m->memory[0x7FFF], 0x12);
  EXPECT_EQ(m->memory[0x7FFE], 0x34);
  EXPECT_EQ(m->ss, 0x7FFE);
  EXPECT_EQ(StepTimes(*m, 1), 17u);
  EXPECT_EQ(Registers(*m, 10, 2), Bytes({0x34, 0x12}));
  EXPECT_EQ(StepTimes(*m, 1), 15u);
  EXPECT_EQ(m->memory[0x5FFF], 0x77);
  EXPECT_EQ(m->memory[0x5FFE], 0x66);
  EXPECT_EQ(m->memory[0x5FFD], 0x55);
  EXPECT_EQ(m->us, 0x5FFD);
  EXPECT_EQ(StepTimes(*m, 1), 17u);
  EXPECT_EQ(Registers(*m, 20, 3), Bytes({0x55, 0x66, 0x77}));
  EXPECT_EQ(m->ss, 0x8000);
  EXPECT_EQ(m->us, 0x6000);
  EXPECT_EQ(m->f, 0x08);
  EXPECT_EQ(m->pc, 0x700A);
}

TEST(WorkedExample, 09CallAndReturn) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  Put(*m, 0x7000, {0x77, 0x10, 0x70});
  Put(*m, 0x7010, {0xF7});
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  // The stacked address is 0x7002, the last byte of the call, not the next instruction; the return
  // adds 1 to reach 0x7003.
  EXPECT_EQ(m->memory[0x7FFF], 0x70);
  EXPECT_EQ(m->memory[0x7FFE], 0x02);
  EXPECT_EQ(m->ss, 0x7FFE);
  EXPECT_EQ(m->pc, 0x7010);
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->pc, 0x7003);
  EXPECT_EQ(m->ss, 0x8000);
}

TEST(WorkedExample, 10OptionalJumpAndShortFormReadingSx) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0x10, 0x20});
  m->sir[SpecificIndex::X] = 2;
  // The top bit of byte 2 adds a jump byte, counted from its own address: 0x7003 + 0x0D = 0x7010.
  Put(*m, 0x7000, {0x08, 0xE1, 0x02, 0x0D});
  // Here the second register comes from SX, which is 2, so $2 is added again. In 0x92 bit 7 means
  // backwards and the rest is the distance: 0x7012 - 0x12 = 0x7000.
  Put(*m, 0x7010, {0x08, 0x81, 0x92});
  EXPECT_EQ(StepTimes(*m, 1), 9u);
  EXPECT_EQ(m->r[1], 0x30);
  EXPECT_EQ(m->pc, 0x7010);
  EXPECT_EQ(StepTimes(*m, 1), 9u);
  EXPECT_EQ(m->r[1], 0x50);
  EXPECT_EQ(m->f, 0x98);
  EXPECT_EQ(m->pc, 0x7000);
}

TEST(WorkedExample, 11RotateShiftDigitShift) {
  auto m = ExampleMachine();
  m->f = 0x48;
  m->r[1] = 0x81;
  // The rotate takes the carry in, 0x81 to 0x03. The shift down ignores the carry just set, giving
  // 0x01 rather than 0x81, and the digit shift clears it.
  Put(*m, 0x7000, {0x18, 0x21, 0x18, 0x41, 0x1A, 0x21});
  const uint8_t values[] = {0x03, 0x01, 0x10};
  const uint8_t flags[] = {0xE8, 0xE8, 0x98};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(StepTimes(*m, 1), 6u);
    EXPECT_EQ(m->r[1], values[i]) << i;
    EXPECT_EQ(m->f, flags[i]) << i;
  }
  EXPECT_EQ(m->pc, 0x7006);
}

TEST(WorkedExample, 12DownAndUpWordShifts) {
  auto m = ExampleMachine();
  SetRegisters(*m, 4, {0x01, 0x80, 0x03});
  // Down, $5 is the high byte: 0x8001 becomes 0x4000 with a carry. Up, $5 is the low byte: 0x0340
  // doubled plus that carry is 0x0681, so the second result depends on the first.
  Put(*m, 0x7000, {0x98, 0x05, 0x98, 0x25});
  EXPECT_EQ(StepTimes(*m, 1), 14u);
  EXPECT_EQ(Registers(*m, 4, 2), Bytes({0x00, 0x40}));
  EXPECT_EQ(m->f, 0xC8);
  EXPECT_EQ(StepTimes(*m, 1), 14u);
  EXPECT_EQ(Registers(*m, 4, 3), Bytes({0x00, 0x81, 0x06}));
  EXPECT_EQ(m->f, 0xA8);
  EXPECT_EQ(m->pc, 0x7004);
}

TEST(WorkedExample, 13MultiByteDigitShifts) {
  struct Case {
    // The lowest of the three registers; a downward shift's code names the highest instead.
    uint8_t first;
    std::array<uint8_t, 3> before;
    std::array<uint8_t, 3> code;
    std::array<uint8_t, 3> after;
    uint8_t flags;
  };
  const Case cases[] = {
      {3, {0x12, 0x34, 0x50}, {0xDA, 0x05, 0x40}, {0x41, 0x03, 0x05}, 0xB8},
      {4, {0x21, 0x43, 0x65}, {0xDA, 0x24, 0x40}, {0x10, 0x32, 0x54}, 0xB8},
      // Z from the last byte written alone, although $5 is 1.
      {3, {0x05, 0x00, 0x10}, {0xDA, 0x05, 0x40}, {0x00, 0x00, 0x01}, 0x08},
  };
  for (const Case& c : cases) {
    auto m = ExampleMachine();
    SetRegisters(*m, c.first, {c.before[0], c.before[1], c.before[2]});
    Put(*m, 0x7000, {c.code[0], c.code[1], c.code[2]});
    EXPECT_EQ(StepTimes(*m, 1), 18u);
    EXPECT_EQ(Registers(*m, c.first, 3), Bytes({c.after[0], c.after[1], c.after[2]}));
    EXPECT_EQ(m->f, c.flags);
  }
}

TEST(WorkedExample, 14BlockTransferWithStopByte) {
  auto m = ExampleMachine();
  m->ix = 0x8000;
  m->iy = 0x80FF;
  m->iz = 0x9000;
  // The stop byte 0x00 is itself copied. The 0x58 behind it shows whether the transfer really
  // ended, since IY would allow it to go on.
  Put(*m, 0x8000, {0x48, 0x49, 0x00, 0x58});
  Put(*m, 0x7000, {0x58, 0x00});
  EXPECT_EQ(StepTimes(*m, 1), 24u);
  EXPECT_EQ(m->memory[0x9000], 0x48);
  EXPECT_EQ(m->memory[0x9001], 0x49);
  EXPECT_EQ(m->memory[0x9002], 0x00);
  EXPECT_EQ(m->memory[0x9003], 0x00);
  EXPECT_EQ(m->ix, 0x8002);
  EXPECT_EQ(m->iz, 0x9002);
  EXPECT_EQ(m->f, 0x08);
  EXPECT_EQ(m->pc, 0x7002);
}

TEST(WorkedExample, 15SearchFoundAndNotFound) {
  auto m = ExampleMachine();
  m->ix = 0x8000;
  m->iy = 0x8003;
  Put(*m, 0x8000, {0x10, 0x20, 0x30, 0x40});
  SetRegisters(*m, 5, {0x30, 0x55});
  Put(*m, 0x7000, {0xDC, 0x05, 0xDC, 0x06});
  EXPECT_EQ(StepTimes(*m, 1), 24u);
  EXPECT_EQ(m->ix, 0x8002);
  EXPECT_EQ(m->f, 0x08);
  // The first search left IX on its match, so it is rewound to search the whole range again.
  m->ix = 0x8000;
  EXPECT_EQ(StepTimes(*m, 1), 30u);
  EXPECT_EQ(m->ix, 0x8003);
  // IY is inclusive, and F is that of the last comparison, memory minus register: 0x40 - 0x55
  // borrows.
  EXPECT_EQ(m->f, 0xF8);
}

TEST(WorkedExample, 16NegateWordSetAndReadFlags) {
  auto m = ExampleMachine();
  SetRegisters(*m, 2, {0x01, 0x00});
  // Writing 0 to the flags leaves 0x08, as bit 3 is not changed by the write. Bit 7 is now clear,
  // so the final jump is taken: 0x7008 + 5 = 0x700D.
  Put(*m, 0x7000, {0x9B, 0x02, 0x54, 0x40, 0x00, 0x1C, 0x41, 0xB0, 0x05});
  EXPECT_EQ(StepTimes(*m, 1), 11u);
  EXPECT_EQ(Registers(*m, 2, 2), Bytes({0xFF, 0xFF}));
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(StepTimes(*m, 3), 18u);
  EXPECT_EQ(m->f, 0x08);
  EXPECT_EQ(m->r[1], 0x08);
  EXPECT_EQ(m->pc, 0x700D);
}

TEST(WorkedExample, 17RegisterAndMemoryIndirectJumps) {
  for (const uint8_t opcode : {0xDF, 0xDE}) {
    auto m = ExampleMachine();
    SetRegisters(*m, 4, {0x00, 0x80});
    m->memory[0x8000] = 0x34;
    m->memory[0x8001] = 0x72;
    Put(*m, 0x7000, {opcode, 0x04});
    EXPECT_EQ(StepTimes(*m, 1), 8u);
    // 0xDF fetches the target from the address in the pair, 0xDE jumps to that address itself.
    EXPECT_EQ(m->pc, opcode == 0xDF ? 0x7234 : 0x8000);
  }
}

TEST(WorkedExample, 18OverlappingRegisterCopySmears) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0x5A, 0x01, 0x02, 0x03});
  // Each byte is written before the next is read, so $1 reaches $4 through $2 and $3.
  Put(*m, 0x7000, {0xC2, 0x62, 0x41});
  EXPECT_EQ(StepTimes(*m, 1), 20u);
  EXPECT_EQ(Registers(*m, 1, 4), Bytes({0x5A, 0x5A, 0x5A, 0x5A}));
  EXPECT_EQ(m->f, 0x08);
}

TEST(WorkedExample, 19StringStoreDownLoadUp) {
  auto m = ExampleMachine();
  m->ix = 0x8010;
  SetRegisters(*m, 3, {0x11, 0x22, 0x33});
  SetRegisters(*m, 7, {0x04, 0x00});
  // The store starts at 0x8010 + 4 with $5 and works down, leaving IX on the lowest byte. The load
  // can therefore start there with offset 0, and ends one past the string.
  Put(*m, 0x7000, {0xE4, 0x65, 0x47, 0xEA, 0x6A, 0x48});
  EXPECT_EQ(StepTimes(*m, 1), 15u);
  EXPECT_EQ(m->ix, 0x8012);
  EXPECT_EQ(StepTimes(*m, 1), 17u);
  EXPECT_EQ(m->memory[0x8012], 0x11);
  EXPECT_EQ(m->memory[0x8013], 0x22);
  EXPECT_EQ(m->memory[0x8014], 0x33);
  EXPECT_EQ(Registers(*m, 10, 3), Bytes({0x11, 0x22, 0x33}));
  EXPECT_EQ(m->ix, 0x8015);
  EXPECT_EQ(m->pc, 0x7006);
}

TEST(WorkedExample, 20WordAreaCallReturnAndOptionalJump) {
  auto m = ExampleMachine();
  m->pc = 0x0300;
  m->ss = 0x8000;
  m->r[1] = 0x05;
  // Addresses count words here. The third instruction byte is the low half of the second word,
  // whose high half is skipped, so the target is 0x0400.
  PutWords(*m, 0x0300, {0x77, 0x00, 0x00, 0x04});
  PutWords(*m, 0x0400, {0xF7, 0x00});
  PutWords(*m, 0x0402, {0x08, 0x81, 0x00, 0x83});
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  EXPECT_EQ(m->memory[0x7FFE], 0x01);
  EXPECT_EQ(m->memory[0x7FFF], 0x03);
  EXPECT_EQ(m->ss, 0x7FFE);
  EXPECT_EQ(m->pc, 0x0400);
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->pc, 0x0302);
  EXPECT_EQ(m->ss, 0x8000);
  // The return led to 0x0302, where no code was placed, so PC is set by hand for the last case.
  m->pc = 0x0402;
  EXPECT_EQ(StepTimes(*m, 1), 9u);
  EXPECT_EQ(m->r[1], 0x05);
  EXPECT_EQ(m->f, 0xA8);
  EXPECT_EQ(m->pc, 0x0400);
}

TEST(WorkedExample, 21BcdWithInvalidDigits) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0x0F, 0x00, 0x0F, 0x00});
  // The digit F is adjusted like a carry: 0x0F + 0 becomes 0x15. Subtracting 0 from 0x0F yields
  // 0x99 and a borrow, although the binary difference needs none.
  Put(*m, 0x7000, {0x0A, 0x61, 0x02, 0x0B, 0x63, 0x04});
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->r[1], 0x15);
  EXPECT_EQ(m->f, 0xB8);
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->r[3], 0x99);
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(m->pc, 0x7006);
}

TEST(WorkedExample, 22SoftwareTrap) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  Put(*m, 0x7000, {0xFF});
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  EXPECT_EQ(m->memory[0x7FFF], 0x70);
  // The stacked address is the trap's own, since its only byte is also its last.
  EXPECT_EQ(m->memory[0x7FFE], 0x00);
  EXPECT_EQ(m->ss, 0x7FFE);
  EXPECT_EQ(m->pc, 0x0022);
}

TEST(WorkedExample, 23InterruptEntryAndReturnFromInterrupt) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  m->ib = 0x10;
  PutWords(*m, 0x0072, {0xFD, 0x00});
  Put(*m, 0x7000, {0xF8, 0xF8});
  // One step covers both the entry and the handler's return at 0x0072. That return resumes at the
  // stacked address without adding 1, so the instruction at 0x7000 has not run yet.
  EXPECT_EQ(StepTimes(*m, 1), 23u);
  EXPECT_EQ(m->memory[0x7FFF], 0x70);
  EXPECT_EQ(m->memory[0x7FFE], 0x00);
  EXPECT_EQ(m->pc, 0x7000);
  EXPECT_EQ(m->ss, 0x8000);
  EXPECT_EQ(m->ib, 0x00);
  EXPECT_EQ(m->inService, 0x00);
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->pc, 0x7001);
}

TEST(WorkedExample, 24MultiByteNegateAndComplement) {
  auto m = ExampleMachine();
  SetRegisters(*m, 2, {0x00, 0x00, 0x01});
  // Negating 0x010000 gives 0xFF0000. The complement then covers two bytes only; a third would
  // have turned $4 from 0xFF to 0x00.
  Put(*m, 0x7000, {0xDB, 0x02, 0x40, 0xDB, 0x42, 0x20});
  EXPECT_EQ(StepTimes(*m, 1), 18u);
  EXPECT_EQ(Registers(*m, 2, 3), Bytes({0x00, 0x00, 0xFF}));
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(StepTimes(*m, 1), 13u);
  EXPECT_EQ(Registers(*m, 2, 3), Bytes({0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(m->f, 0xF8);
  EXPECT_EQ(m->pc, 0x7006);
}

}  // namespace
}  // namespace hd61700::sim
