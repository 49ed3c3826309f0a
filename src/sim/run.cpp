#include "sim/run.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "isa/encoder.h"
#include "sim/executor.h"

namespace hd61700::sim {

namespace {

// Word area addresses: code runs there only through Step's word fetch.
const std::bitset<kMemorySize>& WordArea() {
  static const std::bitset<kMemorySize> area = [] {
    std::bitset<kMemorySize> bits;
    for (uint32_t address = 0; address < kWordAreaEnd; ++address) {
      bits.set(address);
    }
    return bits;
  }();
  return area;
}

// Addresses where an instruction may need bytes from where nothing is
// loaded: Step checks its length there. The last addresses, where an
// instruction wraps past &HFFFF, are among them.
std::bitset<kMemorySize> NearUnloaded(const MachineState& state) {
  const std::bitset<kMemorySize> unloaded = ~state.loaded;
  std::bitset<kMemorySize> near;
  for (size_t later = 1; later < kMaxInstructionLength; ++later) {
    near |= unloaded >> later;
    near.set(kMemorySize - later);
  }
  return near;
}

}  // namespace

std::bitset<kMemorySize> WatchedAddresses(const MachineState& state, const RunLimits& limits) {
  std::bitset<kMemorySize> watched = ~state.loaded | NearUnloaded(state) | WordArea();
  for (const uint16_t address : limits.breaks) {
    watched.set(address);
  }
  if (limits.sentinel) {
    watched.set(*limits.sentinel);
  }
  return watched;
}

RunResult Run(MachineState& state, const RunLimits& limits, const Inputs& inputs) {
  std::unique_ptr<std::bitset<kMemorySize>> own;
  if (limits.watched == nullptr) {
    own = std::make_unique<std::bitset<kMemorySize>>(WatchedAddresses(state, limits));
  }
  const std::bitset<kMemorySize>* const watched = own ? own.get() : limits.watched;
  detail::Executor<false> executor(state, inputs, Decoding(), Forms());
  RunResult run;
  for (;;) {
    const uint16_t pc = state.pc;
    if (run.steps == limits.maxSteps) {
      run.last = {StopReason::Steps, pc};
      break;
    }
    if (!(*watched)[pc] && !executor.InterruptPending()) {
      const auto burst = executor.RunInBytes(*watched, limits.maxSteps - run.steps);
      run.steps += burst.steps;
      if (burst.last.stop != StopReason::None) {
        run.last = burst.last;
        break;
      }
      continue;
    }
    if (limits.sentinel && pc == *limits.sentinel) {
      run.last = {StopReason::Returned, pc};
      break;
    }
    if (run.steps != 0 &&
        std::find(limits.breaks.begin(), limits.breaks.end(), pc) != limits.breaks.end()) {
      run.last = {StopReason::Break, pc};
      break;
    }
    const StepResult step = executor.Step();
    if (step.stop != StopReason::None) {
      run.last = step;
      break;
    }
    ++run.steps;
  }
  run.cycles = executor.Cycles();
  return run;
}

void PushSentinel(MachineState& state, uint16_t sentinel) {
  const uint16_t value = static_cast<uint16_t>(sentinel - 1);
  state.memory[--state.ss] = static_cast<uint8_t>(value >> 8);
  state.memory[--state.ss] = static_cast<uint8_t>(value);
}

}  // namespace hd61700::sim
