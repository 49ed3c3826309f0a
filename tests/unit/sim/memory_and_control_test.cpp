// Loads and stores at the edges of the address space, stacks, special
// registers, jumps and conditions, and the stops.

#include <gtest/gtest.h>

#include <string>

#include "sim/run.h"
#include "sim/step.h"
#include "sim_fixture.h"

namespace hd61700::sim {
namespace {

// Bit 7 of byte 1 chooses the direction of the offset and the third byte holds its size. Sums are
// taken modulo 0x10000: 0xFF80 + 0xFF is 0x1007F, which reads 0x007F, and 0x0010 - 0xFF reads
// 0xFF11.
TEST(IndexedAccess, OffsetsOf255EitherWayAndWrapAtTheTop) {
  struct Case {
    const char* name;
    uint8_t b1;
    uint16_t ix;
    uint16_t address;
  };
  // LD $1,(IX+255) and LD $1,(IX-255) with an immediate offset.
  const Case cases[] = {
      {"plus 255", 0x01, 0x8000, 0x80FF},
      {"minus 255", 0x81, 0x8000, 0x7F01},
      {"plus wraps past FFFF", 0x01, 0xFF80, 0x007F},
      {"minus wraps below 0", 0x81, 0x0010, 0xFF11},
  };
  for (const Case& c : cases) {
    auto m = ExampleMachine();
    m->ix = c.ix;
    m->memory[c.address] = 0x5A;
    Put(*m, 0x7000, {0x68, c.b1, 0xFF});
    EXPECT_EQ(StepTimes(*m, 1), 11u) << c.name;
    EXPECT_EQ(m->r[1], 0x5A) << c.name;
    // This form only uses IX to build the address, so the register must come out unchanged even
    // where the sum wrapped.
    EXPECT_EQ(m->ix, c.ix) << c.name;
  }
}

TEST(IndexedAccess, WordAtFFFFTakesItsSecondByteFromAddressZero) {
  auto m = ExampleMachine();
  m->iz = 0xFFFF;
  m->memory[0xFFFF] = 0x34;
  m->memory[0x0000] = 0x12;       // the low half of word 0
  Put(*m, 0x7000, {0xAB, 0x42});  // LDIW $2,(IZ+$SZ): $0 = 0 as the offset
  EXPECT_EQ(StepTimes(*m, 1), 14u);
  EXPECT_EQ(m->r[2], 0x34);
  EXPECT_EQ(m->r[3], 0x12);
  // The increment by two wraps as the address does: 0xFFFF + 2 leaves 0x0001.
  EXPECT_EQ(m->iz, 0x0001);
}

TEST(IndexedAccess, StoresIntoTheWordAreaHaveNoEffect) {
  auto m = ExampleMachine();
  // At 0xFFFF the word store splits: $2 goes to the last byte of RAM and $3 would go to address 0,
  // in the word area, where it is dropped.
  m->ix = 0xFFFF;
  SetRegisters(*m, 2, {0xAA, 0xBB});
  Put(*m, 0x7000, {0xA0, 0x42});  // STW $2,(IX+$SZ)
  const RecordedStep step = StepRecorded(*m);
  // The dropped byte still costs its time; the step takes the full 14 cycles of a word access.
  EXPECT_EQ(step.result.cycles, 14u);
  EXPECT_EQ(step.changes.memoryFirst, 0xFFFF);
  EXPECT_EQ(step.changes.memoryCount, 1u);  // the write that took effect
  EXPECT_EQ(m->memory[0xFFFF], 0xAA);
  EXPECT_EQ(m->memory[0x0000], 0x00);
}

TEST(IndexedAccess, RegisterRunWrapsPast31InMemoryOrder) {
  auto m = ExampleMachine();
  m->ix = 0x8000;
  // The run ends in $0, which now holds 0x33, so the offset has to come from another register; $1
  // is still 0.
  SetRegisters(*m, 30, {0x11, 0x22, 0x33});  // $30, $31, $0
  // The upper three bits of the last byte hold the count less one: 0x41 is 010 00001, giving 3
  // registers and $1 as the offset.
  Put(*m, 0x7000, {0xE2, 0x7E, 0x41});       // STIM $30,(IX+$1),3 with $1 = 0
  EXPECT_EQ(StepTimes(*m, 1), 17u);
  EXPECT_EQ(m->memory[0x8000], 0x11);
  EXPECT_EQ(m->memory[0x8001], 0x22);
  EXPECT_EQ(m->memory[0x8002], 0x33);
  EXPECT_EQ(m->ix, 0x8003);
}

TEST(IndexedArithmetic, WordFormsCountACarryAsNotZero) {
  auto m = ExampleMachine();
  m->iz = 0x8000;
  // Words lie low byte first, so memory holds 0xFF80 and $1, $2 hold 0x0080. The sum 0x10000
  // leaves 0x0000 in memory and a carry.
  m->memory[0x8000] = 0x80;
  m->memory[0x8001] = 0xFF;
  SetRegisters(*m, 1, {0x80, 0x00});
  Put(*m, 0x7000, {0xBD, 0x41});  // ADW (IZ+$SZ),$1
  EXPECT_EQ(StepTimes(*m, 1), 18u);
  EXPECT_EQ(m->memory[0x8000], 0x00);
  EXPECT_EQ(m->memory[0x8001], 0x00);
  // 0xC8 has bit 7 (not zero) and bit 6 (carry) set although both stored bytes are 0. Bits 5 and 4
  // stay clear because they follow the digits of the result, without the carry.
  EXPECT_EQ(m->f, 0xC8);
}

TEST(IndexedArithmetic, CompareFormLeavesMemory) {
  auto m = ExampleMachine();
  m->ix = 0x8000;
  m->memory[0x8010] = 0x05;
  m->r[1] = 0x07;
  Put(*m, 0x7000, {0x7A, 0x01, 0x10});  // SBC (IX+&H10),$1
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  EXPECT_EQ(m->memory[0x8010], 0x05);
  // 0x05 - 0x07 gives 0xFE with a borrow, so the not-zero and carry bits are set, and so are bits
  // 5 and 4, as neither digit is 0.
  EXPECT_EQ(m->f, 0xF8);
}

TEST(Stacks, PushAtZeroWritesTheTopByte) {
  auto m = ExampleMachine();
  // A push decrements SS before it writes, so from 0 it wraps and stores at 0xFFFF. The pop reads
  // first and then increments, which brings SS back to 0.
  m->ss = 0x0000;
  m->r[1] = 0x42;
  Put(*m, 0x7000, {0x26, 0x01, 0x2E, 0x02});  // PHS $1; PPS $2
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  EXPECT_EQ(m->memory[0xFFFF], 0x42);
  EXPECT_EQ(m->ss, 0xFFFF);
  EXPECT_EQ(StepTimes(*m, 1), 14u);
  EXPECT_EQ(m->r[2], 0x42);
  EXPECT_EQ(m->ss, 0x0000);
}

TEST(SpecialRegisters, PutAndGet) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0xE5, 0x34, 0x12});
  m->ky = 0xBEEF;
  m->pe = 0x0F;
  // Bits 6..5 of the second byte pick the register within a group and bits 4..0 the general
  // register: 0x21 is selector 1 with $1, 0x47 is selector 2 with $7.
  Put(*m, 0x7000,
      {0x15, 0x21,                // PSR SY,$1: the low five bits
       0x1D, 0x24,                // GSR SY,$4
       0x96, 0x02,                // PRE IX,$2
       0x9F, 0x25,                // GRE slot 1 of SS/KY reads KY
       0x1F, 0x47,                // GST slot 2 of IA/IE/TM reads 0
       0x1C, 0x08,                // GPO $8: the port's input lines
       0x97, 0x22,                // PRE slot 1 of SS writes nothing
       0xD7, 0x00, 0x00, 0x90});  // PRE SS,&H9000
  // A value other than 0 beforehand, so that the 0 expected in $7 can only come from the GST.
  m->r[7] = 0x99;
  StepTimes(*m, 8);
  // 0xE5 & 0x1F is 0x05; the upper three bits are lost in the write, and the GSR that follows
  // reads the shortened value back.
  EXPECT_EQ(m->sir[SpecificIndex::Y], 0x05);
  EXPECT_EQ(m->r[4], 0x05);
  EXPECT_EQ(m->ix, 0x1234);
  // Register pairs take the low byte first: KY = 0xBEEF puts 0xEF in $5 and 0xBE in $6.
  EXPECT_EQ(m->r[5], 0xEF);
  EXPECT_EQ(m->r[6], 0xBE);
  EXPECT_EQ(m->r[7], 0x00);
  EXPECT_EQ(m->r[8], 0xF0);
  EXPECT_EQ(m->ss, 0x9000);
}

TEST(SpecialRegisters, WritingIeDropsRequestsItDisables) {
  auto m = ExampleMachine();
  m->ib = 0x1F;
  m->inService = 0x1F;
  Put(*m, 0x7000, {0x57, 0x20, 0x88, 0x56, 0x40, 0x3F});  // PST IE,&H88; PST IB,&H3F
  StepTimes(*m, 1);
  // IE bits 7 and 3 enable lines 4 and 0 only.
  EXPECT_EQ(m->ib, 0x11);
  EXPECT_EQ(m->inService, 0x11);
  StepTimes(*m, 1);
  // The written 0x3F has bits 4..0 set as well, yet they don't raise requests: 0x11 stays and only
  // 0x20 is added.
  EXPECT_EQ(m->ib, 0x31);  // bit 5 written, the requests kept
}

TEST(SpecialRegisters, OutputsAreRecorded) {
  auto m = ExampleMachine();
  SetRegisters(*m, 1, {0x41, 0x42, 0x43});
  Put(*m, 0x7000, {0xD2, 0x01, 0x40, 0x56, 0x00, 0xF0, 0x56, 0x20, 0x3C, 0x54, 0x00, 0x07});
  const RecordedStep lcd = StepRecorded(*m);  // STLM $1,3
  ASSERT_EQ(lcd.changes.outputCount, 3);
  EXPECT_EQ(lcd.changes.outputs[2].kind, OutputKind::LcdData);
  EXPECT_EQ(lcd.changes.outputs[2].value, 0x43);
  EXPECT_EQ(lcd.result.cycles, 30u);
  // PE has to be set before PD is written, because it masks what the port puts out: 0x3C & 0xF0
  // gives the 0x30 checked below.
  StepRecorded(*m);                            // PST PE,&HF0
  const RecordedStep port = StepRecorded(*m);  // PST PD,&H3C
  ASSERT_EQ(port.changes.outputCount, 1);
  EXPECT_EQ(port.changes.outputs[0].kind, OutputKind::Port);
  EXPECT_EQ(port.changes.outputs[0].value, 0x30);
  const RecordedStep control = StepRecorded(*m);  // PPO &H07
  EXPECT_EQ(control.changes.outputs[0].kind, OutputKind::LcdControl);
  EXPECT_EQ(control.changes.outputs[0].value, 0x07);
}

TEST(SpecialRegisters, LcdLoadMultiplePutsEveryByteInTheNamedRegister) {
  auto m = ExampleMachine();
  Put(*m, 0x7000, {0xD3, 0x01, 0x40});  // LDLM $1,3
  FixedInputs inputs;
  inputs.lcd = 0x6B;
  EXPECT_EQ(Step(*m, &inputs).cycles, 30u);
  // The three bytes read don't spread over $1 to $3; each one lands in $1, so $2 keeps its 0.
  EXPECT_EQ(m->r[1], 0x6B);
  EXPECT_EQ(m->r[2], 0x00);
}

TEST(Recording, MemoryWrittenIsOneRun) {
  auto m = ExampleMachine();
  m->ix = 0x8010;
  SetRegisters(*m, 3, {0x11, 0x22, 0x33});
  Put(*m, 0x7000, {0xE4, 0x45, 0x40});  // STDM $5,(IX+$SZ),3
  const RecordedStep step = StepRecorded(*m);
  // The store works downwards from 0x8010, but the record names the lowest address of the run:
  // 0x8010 - 2 = 0x800E, with a count of 3.
  EXPECT_EQ(step.changes.memoryFirst, 0x800E);
  EXPECT_EQ(step.changes.memoryCount, 3u);
}

// Condition codes 0..6 of JR against the flags that make each true.
TEST(Conditions, EachConditionAgainstTheFlags) {
  struct Case {
    uint8_t condition;
    uint8_t trueFlags;
    uint8_t falseFlags;
  };
  // Codes 0 to 3 hold when their flag bit is clear, codes 4 to 6 when it is set. Each row's two
  // values differ in that one bit, and bit 3 stays set throughout.
  const Case cases[] = {
      {0, 0x08, 0x88},  // Z
      {1, 0x08, 0x48},  // NC
      {2, 0x08, 0x28},  // LZ
      {3, 0x08, 0x18},  // UZ
      {4, 0x88, 0x08},  // NZ
      {5, 0x48, 0x08},  // C
      {6, 0x28, 0x08},  // LNZ
  };
  for (const Case& c : cases) {
    for (const bool taken : {true, false}) {
      auto m = ExampleMachine();
      m->f = taken ? c.trueFlags : c.falseFlags;
      Put(*m, 0x7000, {static_cast<uint8_t>(0xB0 + c.condition), 0x10});
      EXPECT_EQ(StepTimes(*m, 1), 6u);
      // The displacement counts from the instruction's last byte: 0x7001 + 0x10 = 0x7011. Untaken,
      // PC goes on at 0x7002, at the same cost of 6 cycles.
      EXPECT_EQ(m->pc, taken ? 0x7011 : 0x7002) << int{c.condition} << taken;
      EXPECT_EQ(m->f, taken ? c.trueFlags : c.falseFlags);
    }
  }
}

TEST(Conditions, CallNotTakenPushesNothing) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  m->f = 0x88;                          // not zero
  Put(*m, 0x7000, {0x70, 0x00, 0x90});  // CAL Z,&H9000
  EXPECT_EQ(StepTimes(*m, 1), 6u);
  EXPECT_EQ(m->pc, 0x7003);
  EXPECT_EQ(m->ss, 0x8000);
}

TEST(Conditions, RelativeJumpMinusZeroStaysOnItsLastByte) {
  auto m = ExampleMachine();
  // A displacement is a sign in bit 7 and a size in bits 6..0, not two's complement. 0x80 is
  // therefore minus 0 from the last byte, 0x7001, while 0x81 would reach the jump itself.
  Put(*m, 0x7000, {0xB7, 0x80});
  StepTimes(*m, 1);
  EXPECT_EQ(m->pc, 0x7001);
}

struct StopCase {
  const char* name;
  std::vector<uint8_t> code;
  StopReason stop;
  const char* message;
};

// Each stop leaves PC at the instruction and names it.
TEST(Stops, EachStopNamesItsCause) {
  // The selector in bits 6..5 counts to 3, but only SX, SY and SZ exist, so 0x60 there is
  // undefined. The message shows the second byte only where the opcode alone doesn't decide. The
  // IB case stops for bit 6 of its value; 0x3F runs.
  const StopCase cases[] = {
      {"undefined opcode", {0x19, 0x00}, StopReason::Undefined, "undefined opcode 19 at 7000"},
      {"selector 3 with SX/SY/SZ only",
       {0x50, 0x60, 0x12},
       StopReason::Undefined,
       "undefined opcode 50 60 at 7000"},
      {"PSR selector 3", {0x55, 0x61}, StopReason::Undefined, "undefined opcode 55 61 at 7000"},
      {"no known operation",
       {0x43, 0x01, 0x02},
       StopReason::Unmodelled,
       "LDC has no known operation at 7000"},
      {"PSRM", {0xD5, 0x21, 0x40}, StopReason::Unmodelled, "PSRM has no known operation at 7000"},
      {"OFF", {0xFE}, StopReason::Off, "OFF executed at 7000"},
      {"UA", {0x56, 0x60, 0x01}, StopReason::Banking, "memory bank switching at 7000"},
      {"IB bits 7..6", {0x56, 0x40, 0x40}, StopReason::Banking, "memory bank switching at 7000"},
  };
  for (const StopCase& c : cases) {
    auto m = ExampleMachine();
    for (size_t i = 0; i < c.code.size(); ++i) {
      Put(*m, static_cast<uint16_t>(0x7000 + i), {c.code[i]});
    }
    const StepResult result = Step(*m);
    EXPECT_EQ(result.stop, c.stop) << c.name;
    EXPECT_EQ(DescribeStop(result, *m), c.message) << c.name;
    EXPECT_EQ(m->pc, 0x7000) << c.name;
  }
}

TEST(Stops, TrapIntoTheWordAreaWithoutCode) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  Put(*m, 0x7000, {0xFF});
  // The trap itself runs, pushing to the stack set up above; only the next step, at the vector
  // 0x0022, finds no code.
  StepTimes(*m, 1);
  const StepResult result = Step(*m);
  EXPECT_EQ(result.stop, StopReason::Rom);
  EXPECT_EQ(DescribeStop(result, *m), "entered internal ROM at 0022");
}

// In the word area TRP pushes its own word, so a RTN continues after it.
TEST(Stops, TrapInTheWordAreaPushesItsOwnWord) {
  auto m = ExampleMachine();
  m->pc = 0x0100;
  m->ss = 0x8000;
  PutWords(*m, 0x0100, {0xFF, 0x00});
  EXPECT_EQ(StepTimes(*m, 1), 12u);
  // The high byte is pushed first and so lies at the higher address. The pair reads 0x0100, the
  // trap's own word, not 0x0101.
  EXPECT_EQ(m->memory[0x7FFF], 0x01);
  EXPECT_EQ(m->memory[0x7FFE], 0x00);
  EXPECT_EQ(m->pc, 0x0022);
}

TEST(Stops, JumpWhereNothingIsLoaded) {
  auto m = ExampleMachine();
  Put(*m, 0x7000, {0x37, 0x00, 0x90});  // JP &H9000
  StepTimes(*m, 1);
  const StepResult result = Step(*m);
  // Outside the word area an empty address gives NoCode, where the empty trap vector gave Rom. The
  // jump has completed by then, so PC is the target.
  EXPECT_EQ(result.stop, StopReason::NoCode);
  EXPECT_EQ(DescribeStop(result, *m), "no code loaded at 9000");
}

// Every byte an instruction fetches must hold content: a step and the
// core's loop stop before the instruction alike, also where it wraps past
// &HFFFF or fills a second word of the word area.
TEST(Stops, InstructionReachingWhereNothingIsLoaded) {
  // 0x42 starts a three-byte load, so each row lacks one or two bytes. Two bytes fill one word in
  // the word area, which puts the missing third at 0x0101.
  const struct {
    uint16_t at;
    std::initializer_list<uint8_t> bytes;
    bool words;
    const char* message;
  } cases[] = {
      {0x8000, {0x42}, false, "no code loaded at 8001, within the instruction at 8000"},
      {0x8000, {0x42, 0x01}, false, "no code loaded at 8002, within the instruction at 8000"},
      {0xFFFE, {0x42, 0x01}, false, "no code loaded at 0000, within the instruction at FFFE"},
      {0x0100, {0x42, 0x01}, true, "no code loaded at 0101, within the instruction at 0100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto m = ExampleMachine();
    m->pc = c.at;
    c.words ? PutWords(*m, c.at, c.bytes) : Put(*m, c.at, c.bytes);
    // The whole machine is copied so that the loop starts from the same state as the single step.
    const MachineState before = *m;
    const StepResult step = Step(*m);
    EXPECT_EQ(step.stop, StopReason::Incomplete);
    EXPECT_EQ(DescribeStop(step, *m), c.message);
    EXPECT_EQ(m->pc, c.at);
    *m = before;
    const RunResult run = sim::Run(*m, RunLimits{});
    EXPECT_EQ(run.last.stop, StopReason::Incomplete);
    EXPECT_EQ(run.steps, 0u);
  }
}

TEST(Run, ReturnsToTheSentinel) {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  Put(*m, 0x7000, {0x42, 0x01, 0x07, 0xF7});  // LD $1,7; RTN
  // SS must be set first, as this pushes the return address that the RTN pops. Reaching that
  // address ends the run, with SS back at 0x8000.
  PushSentinel(*m, 0x6000);
  RunLimits limits;
  limits.sentinel = 0x6000;
  const RunResult run = sim::Run(*m, limits);
  EXPECT_EQ(run.last.stop, StopReason::Returned);
  EXPECT_EQ(run.steps, 2u);
  EXPECT_EQ(run.cycles, 12u);
  EXPECT_EQ(m->r[1], 7);
  EXPECT_EQ(m->ss, 0x8000);
}

TEST(Run, StopsAtABreakButNotOnTheFirstStep) {
  auto m = ExampleMachine();
  Put(*m, 0x7000, {0xF8, 0xF8, 0xB7, 0x83});  // NOP; NOP; JR &H7000
  // A break on the starting address must not hold up the run, or it could never go on from a
  // break. The NOP at 0x7000 runs and the second break stops before 0x7001.
  const uint16_t breaks[] = {0x7000, 0x7001};
  RunLimits limits;
  limits.breaks = breaks;
  const RunResult first = sim::Run(*m, limits);
  EXPECT_EQ(first.last.stop, StopReason::Break);
  EXPECT_EQ(first.last.address, 0x7001);
  EXPECT_EQ(first.steps, 1u);
}

TEST(Run, StopsAtTheStepLimit) {
  auto m = ExampleMachine();
  // 0x81 is one back from the last byte, 0x7001, so the jump never leaves 0x7000 and only the
  // limit ends it: 1000 steps of 6 cycles.
  Put(*m, 0x7000, {0xB7, 0x81});  // JR to itself
  RunLimits limits;
  limits.maxSteps = 1000;
  const RunResult run = sim::Run(*m, limits);
  EXPECT_EQ(run.last.stop, StopReason::Steps);
  EXPECT_EQ(run.steps, 1000u);
  EXPECT_EQ(run.cycles, 6000u);
}

}  // namespace
}  // namespace hd61700::sim
