// Every instruction of the assembler's table, as the assembler lays it out,
// decodes to its own entry and runs, or stops with the documented message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mc/control_flow.h"
#include "mc/decoder.h"
#include "mc/encoding_class.h"
#include "mc/instruction_table.h"
#include "sim/form_table.h"
#include "sim/run.h"
#include "sim/step.h"
#include "sim_fixture.h"

namespace hd61700::sim {
namespace {

constexpr uint16_t kByteAddress = 0x7000;
constexpr uint16_t kWordAddress = 0x0100;

// The entry's bytes with register 1 (or the value 5) in byte 1 and count 2
// with register 1 (or the value &H21) in byte 2.
std::vector<uint8_t> BytesOf(const InstructionEntry& entry) {
  uint8_t second = static_cast<uint8_t>(entry.secondByteTemplate | 0x01);
  switch (entry.encodingClass) {
    case EncodingClass::TemplateByteV1:
    case EncodingClass::TemplateByteV2:
    case EncodingClass::TemplateWordV1:
    case EncodingClass::TemplateWordV2:
      second = entry.secondByteTemplate;
      break;
    case EncodingClass::OpcodeOnly:
    case EncodingClass::DisplacementV1:
    case EncodingClass::DisplacementV2:
    case EncodingClass::WordV2:
    case EncodingClass::SelectWordV1:
    case EncodingClass::SelectImm8V1:
      second = 0x05;
      break;
    default:
      break;
  }
  const std::vector<uint8_t> all = {entry.opcode, second, 0x21, 0x02};
  return {all.begin(), all.begin() + entry.length};
}

// The documented stops of these bytes; every other entry runs.
StopReason ExpectedStop(const InstructionEntry& entry) {
  if (entry.operation == Operation::Unknown) {
    return StopReason::Unmodelled;
  }
  if (entry.operation == Operation::PowerOff) {
    return StopReason::Off;
  }
  if (entry.opcode == 0x56 && entry.secondByteTemplate == 0x60) {
    return StopReason::Banking;  // PST UA,&H21
  }
  return StopReason::None;
}

std::unique_ptr<MachineState> MachineForEveryEntry() {
  auto m = ExampleMachine();
  m->ss = 0x8000;
  m->us = 0x6000;
  m->ix = 0x8000;
  m->iy = 0x8004;
  m->iz = 0x9000;
  return m;
}

void CheckOutcome(const InstructionEntry& entry, const MachineState& m, const StepResult& result,
                  uint16_t start, uint16_t fallThrough) {
  const std::string name = std::string(entry.Mnemonic()) + " " + std::to_string(entry.opcode) +
                           "/" + std::to_string(entry.secondByteTemplate);
  const StopReason expected = ExpectedStop(entry);
  ASSERT_EQ(result.stop, expected) << name << ": " << DescribeStop(result, m);
  if (expected != StopReason::None) {
    EXPECT_EQ(m.pc, start) << name;
    const std::string message = DescribeStop(result, m);
    EXPECT_NE(message.find(expected == StopReason::Unmodelled ? std::string(entry.Mnemonic())
                                                              : std::string("at")),
              std::string::npos)
        << name << ": " << message;
    return;
  }
  EXPECT_GT(result.cycles, 0u) << name;
  if (!MovesPc(ControlFlowOf(entry))) {
    EXPECT_EQ(m.pc, fallThrough) << name;
  }
}

TEST(EveryEntry, DecodesToItselfAndRunsInByteMemory) {
  for (size_t i = 0; i < InstructionTable.size(); ++i) {
    const InstructionEntry& entry = InstructionTable[i];
    const std::vector<uint8_t> bytes = BytesOf(entry);
    ASSERT_EQ(Decoding().EntryOf(bytes[0], bytes.size() > 1 ? bytes[1] : 0x05), i)
        << entry.Mnemonic() << " " << int{entry.opcode};
    auto m = MachineForEveryEntry();
    for (size_t k = 0; k < bytes.size(); ++k) {
      Put(*m, static_cast<uint16_t>(kByteAddress + k), {bytes[k]});
    }
    Put(*m, static_cast<uint16_t>(kByteAddress + bytes.size()), {0x05});
    const StepResult result = Step(*m);
    CheckOutcome(entry, *m, result, kByteAddress,
                 static_cast<uint16_t>(kByteAddress + entry.length));
  }
}

// The word area's layout: whole words, the last byte of a three-byte jump,
// call or optional jump after a filler.
TEST(EveryEntry, RunsInTheWordArea) {
  for (const InstructionEntry& entry : InstructionTable) {
    std::vector<uint8_t> bytes = BytesOf(entry);
    if (bytes.size() == 1) {
      bytes.push_back(0x05);
    }
    if (bytes.size() == 3 && MovesLastByteInWordMode(entry.encodingClass)) {
      bytes.insert(bytes.begin() + 2, 0x00);
    }
    if (bytes.size() % 2 != 0) {
      bytes.push_back(0x00);
    }
    auto m = MachineForEveryEntry();
    m->pc = kWordAddress;
    for (size_t k = 0; k < bytes.size(); k += 2) {
      PutWords(*m, static_cast<uint16_t>(kWordAddress + k / 2), {bytes[k], bytes[k + 1]});
    }
    const StepResult result = Step(*m);
    CheckOutcome(entry, *m, result, kWordAddress,
                 static_cast<uint16_t>(kWordAddress + bytes.size() / 2));
  }
}

// Every first and second byte, entry or not: Step runs it or stops with a
// documented stop, PC left on the instruction; the core's loop does exactly
// what Step does.
TEST(EveryEntry, EveryByteRunsOrStopsAndTheLoopAgreesWithStep) {
  auto stepped = MachineForEveryEntry();
  auto looped = MachineForEveryEntry();
  for (uint32_t pair = 0; pair < 0x10000; ++pair) {
    const uint8_t opcode = static_cast<uint8_t>(pair >> 8);
    const uint8_t second = static_cast<uint8_t>(pair);
    for (MachineState* m : {stepped.get(), looped.get()}) {
      m->pc = kByteAddress;
      m->ix = 0x8000;
      m->iy = 0x8004;
      m->iz = 0x9000;
      m->ss = 0x8000;
      m->ua = 0;
      m->ib = 0;
      Put(*m, kByteAddress, {opcode, second, 0x21, 0x02});
    }
    const StepResult step = Step(*stepped);
    RunLimits limits;
    limits.maxSteps = 1;
    const RunResult run = sim::Run(*looped, limits);
    const std::string name = std::to_string(opcode) + "/" + std::to_string(second);
    if (step.stop == StopReason::None) {
      ASSERT_EQ(run.last.stop, StopReason::Steps) << name;
      ASSERT_EQ(run.cycles, step.cycles) << name;
      // The loop goes on at the instruction's end unless its form says it
      // may move PC.
      const uint16_t firstTwo = static_cast<uint16_t>(second << 8 | opcode);
      if (stepped->pc != kByteAddress + Decoding().LengthOfBytes(firstTwo)) {
        ASSERT_TRUE(Forms().FormOf(Decoding().EntryOfBytes(firstTwo)).movesPc) << name;
      }
    } else {
      const std::string message = DescribeStop(step, *stepped);
      ASSERT_TRUE(step.stop == StopReason::Undefined || step.stop == StopReason::Unmodelled ||
                  step.stop == StopReason::Off || step.stop == StopReason::Banking)
          << name << ": " << message;
      ASSERT_EQ(stepped->pc, kByteAddress) << name;
      ASSERT_EQ(message.substr(message.size() - 7), "at 7000") << name << ": " << message;
      ASSERT_EQ(run.last.stop, step.stop) << name;
      ASSERT_EQ(run.cycles, 0u) << name;
    }
    ASSERT_EQ(looped->r, stepped->r) << name;
    ASSERT_EQ(looped->pc, stepped->pc) << name;
    ASSERT_EQ(looped->f, stepped->f) << name;
    ASSERT_EQ(looped->ss, stepped->ss) << name;
    ASSERT_EQ(looped->us, stepped->us) << name;
    ASSERT_EQ(looped->sir, stepped->sir) << name;
  }
  EXPECT_EQ(looped->memory, stepped->memory);
}

}  // namespace
}  // namespace hd61700::sim
