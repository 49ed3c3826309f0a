#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "sim/machine_state.h"
#include "sim/step.h"

namespace hd61700::sim {

// When a run stops besides the instructions' own stops.
struct RunLimits {
  uint64_t maxSteps = 100'000'000;
  // PC reaching one of these stops the run before the instruction there
  // runs; the instruction at the starting PC always runs first, so a run can
  // go on from a break.
  std::span<const uint16_t> breaks;
  // PC reaching it ends the run as Returned: the return address a caller
  // leaves for the routine under test (see PushSentinel).
  std::optional<uint16_t> sentinel;
  // The addresses where the loop looks before it fetches, as
  // WatchedAddresses makes them for this machine and these limits; a caller
  // that runs the same machine many times keeps them, else each run makes
  // its own.
  const std::bitset<kMemorySize>* watched = nullptr;
  // The data addresses to look at on each access, made for the bus and the
  // watchpoints of this run; none when null.
  const DataClaims* claims = nullptr;
};

// The addresses a run must look at before it fetches: every address
// without code (the word area among them), the breaks and the sentinel.
std::bitset<kMemorySize> WatchedAddresses(const MachineState& state, const RunLimits& limits);

struct RunResult {
  StepResult last;                // the stop: its reason, address and entry
  uint64_t steps = 0;             // instructions run
  uint64_t cycles = 0;            // their cycles, interrupt entries included
  std::optional<WatchHit> watch;  // what stopped a run with StopReason::Watch
};

// Steps until a stop; no allocation per instruction. `bus` may be null:
// nothing attached. A bus with a timer (a finite CyclesUntilEvent) or with
// claimed memory, and watchpoints, make the loop look at each access and
// each instruction's cycles; plain RAM runs at full speed otherwise.
RunResult Run(MachineState& state, const RunLimits& limits, Bus* bus = nullptr);

// Prepares a call of a routine: pushes sentinel - 1 on the system stack, so
// that the routine's final RTN continues at the sentinel.
void PushSentinel(MachineState& state, uint16_t sentinel);

}  // namespace hd61700::sim
