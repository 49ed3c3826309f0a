#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/machine_state.h"

namespace hd61700::sim {

// Why execution stopped; None while it goes on.
enum class StopReason : uint8_t {
  None,
  Returned,    // PC reached the sentinel return address
  Break,       // PC reached a break address
  Steps,       // the step limit was reached
  Undefined,   // an opcode (or selector) with no operation
  Unmodelled,  // a table instruction whose operation is not known
  Off,         // OFF: the processor would power down
  Rom,         // PC entered the word area where no code was loaded
  NoCode,      // PC entered byte memory where nothing was loaded
  Banking,     // a write to UA, or to IB bits 7..6, would switch memory banks
  Incomplete,  // a later byte of the instruction lies where nothing was loaded
};

// What the test or the user supplies to the instructions that read the
// outside world; KY is part of the machine state.
struct Inputs {
  uint8_t port = 0xFF;  // the 8-bit port's pins, read by GPO
  uint8_t lcd = 0xFF;   // the display controller's data, read by LDL
};

// A write to the outside world, in order.
enum class OutputKind : uint8_t {
  LcdData,     // STL, STLW, STLM
  LcdControl,  // PPO
  Port,        // PST PE or PD: the pins now carry PD AND PE
  KeyStrobe,   // PST IA; the last kind
};
constexpr size_t kOutputKindCount = static_cast<size_t>(OutputKind::KeyStrobe) + 1;

struct Output {
  OutputKind kind = OutputKind::LcdData;
  uint8_t value = 0;
};

// What one instruction changed besides the registers and flags (which a
// caller sees by comparing the state before and after): the memory bytes it
// wrote, one run of `memoryCount` addresses from `memoryFirst` upward
// (wrapping at &HFFFF; block transfers may write many; writes to the word
// area have no effect and are left out), and its outputs.
struct Changes {
  uint16_t memoryFirst = 0;
  uint32_t memoryCount = 0;
  std::array<Output, 8> outputs{};
  uint8_t outputCount = 0;
};

// The outcome of one step. On a stop other than None the instruction at
// `address` has not run and the state is as before it.
struct StepResult {
  StopReason stop = StopReason::None;
  uint16_t address = 0;  // the instruction's address
  uint16_t entry = 0;    // its table entry (Unmodelled; kUndefined otherwise)
  uint32_t cycles = 0;   // an accepted interrupt's 12 included
};

struct RecordedStep {
  StepResult result;
  Changes changes;
};

// Runs one instruction at PC, after accepting a pending interrupt request
// (IB bits 4..0 not in service), which goes to its vector first.
StepResult Step(MachineState& state, const Inputs& inputs = {});

// The same, with the record of what the instruction wrote.
RecordedStep StepRecorded(MachineState& state, const Inputs& inputs = {});

// The message for a stop, e.g. "undefined opcode 19 at 7000", naming the
// mnemonic of an unmodelled instruction.
std::string DescribeStop(const StepResult& result, const MachineState& state);

}  // namespace hd61700::sim
