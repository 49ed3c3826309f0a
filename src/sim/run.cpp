#include "sim/run.h"

#include <bitset>
#include <memory>

#include "sim/executor.h"

namespace hd61700::sim {

RunResult Run(MachineState& state, const RunLimits& limits, const Inputs& inputs) {
  // Addresses where the loop must look before fetching: breaks and the sentinel.
  auto watched = std::make_unique<std::bitset<kMemorySize>>();
  for (const uint16_t address : limits.breaks) {
    watched->set(address);
  }
  if (limits.sentinel) {
    watched->set(*limits.sentinel);
  }
  detail::Executor<false> executor(state, inputs, Decoding());
  RunResult run;
  for (;;) {
    const uint16_t pc = state.pc;
    if ((*watched)[pc]) {
      if (limits.sentinel && pc == *limits.sentinel) {
        run.last = {StopReason::Returned, pc};
        return run;
      }
      if (run.steps != 0) {
        run.last = {StopReason::Break, pc};
        return run;
      }
    }
    if (run.steps == limits.maxSteps) {
      run.last = {StopReason::Steps, pc};
      return run;
    }
    const StepResult step = executor.Step();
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
