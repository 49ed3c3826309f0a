#include "sim/run.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "sim/executor.h"

namespace hd61700::sim {

RunResult Run(MachineState& state, const RunLimits& limits, const Inputs& inputs) {
  // Addresses where the loop must look before fetching: breaks, the
  // sentinel, the word area and wherever no code was loaded.
  auto watched = std::make_unique<std::bitset<kMemorySize>>(~state.loaded);
  for (uint32_t address = 0; address < kWordAreaEnd; ++address) {
    watched->set(address);
  }
  for (const uint16_t address : limits.breaks) {
    watched->set(address);
  }
  if (limits.sentinel) {
    watched->set(*limits.sentinel);
  }
  detail::Executor<false> executor(state, inputs, Decoding());
  const std::bitset<kMemorySize>& watchedAddresses = *watched;
  const uint64_t maxSteps = limits.maxSteps;
  RunResult run;
  for (;;) {
    const uint16_t pc = state.pc;
    if (run.steps == maxSteps) {
      run.last = {StopReason::Steps, pc};
      return run;
    }
    StepResult step;
    if (watchedAddresses[pc] || executor.InterruptPending()) {
      if (limits.sentinel && pc == *limits.sentinel) {
        run.last = {StopReason::Returned, pc};
        return run;
      }
      if (run.steps != 0 &&
          std::find(limits.breaks.begin(), limits.breaks.end(), pc) != limits.breaks.end()) {
        run.last = {StopReason::Break, pc};
        return run;
      }
      step = executor.Step();
    } else {
      step = executor.StepInBytes();
    }
    if (step.stop != StopReason::None) {
      run.last = step;
      return run;
    }
    run.cycles += step.cycles;
    ++run.steps;
  }
}

void PushSentinel(MachineState& state, uint16_t sentinel) {
  const uint16_t value = static_cast<uint16_t>(sentinel - 1);
  state.memory[--state.ss] = static_cast<uint8_t>(value >> 8);
  state.memory[--state.ss] = static_cast<uint8_t>(value);
}

}  // namespace hd61700::sim
