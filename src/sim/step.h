#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/bus.h"
#include "sim/data_claims.h"
#include "sim/machine_state.h"
#include "sim/watch.h"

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
  Watch,       // a watchpoint saw an access; unlike the others, the instruction ran
};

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
  std::optional<WatchHit> watch;  // the first access a watchpoint stopped on
};

// Runs one instruction at PC, after accepting a pending interrupt request
// (IB bits 4..0 not in service), which goes to its vector first. `bus` may
// be null: nothing attached. `claims`, made for the same bus, is needed when
// the bus claims memory or watchpoints are set.
StepResult Step(MachineState& state, Bus* bus = nullptr, const DataClaims* claims = nullptr);

// The same, with the record of what the instruction wrote and the first
// access a watchpoint stopped on.
RecordedStep StepRecorded(MachineState& state, Bus* bus = nullptr,
                          const DataClaims* claims = nullptr);

// The message for a stop, e.g. "undefined opcode 19 at 7000", naming the
// mnemonic of an unmodelled instruction.
std::string DescribeStop(const StepResult& result, const MachineState& state);

}  // namespace hd61700::sim
