/*
 * Runs instructions until a limit, break, sentinel, watchpoint or the instruction itself stops
 * them. Run picks one of two builds of the loop in RunWith, with or without checks on data
 * accesses, and supplies the watched addresses if the caller has none. The loop takes unwatched
 * addresses in bursts and the watched ones a step at a time, while Clock passes the cycles on to
 * the bus. Breaks and the sentinel are seen only at watched addresses, so a caller's own set must
 * include them.
 */
#include "sim/run.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <memory>

#include "mc/encoder.h"
#include "sim/executor.h"

namespace hd61700::sim {

namespace {

// Word area addresses: code runs there only through Step's word fetch.
const std::bitset<kMemorySize>& WordArea() {
  // Built once, on first use, and shared by later runs.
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
  // Shifting right by n marks the address n below each unloaded one: with &H2000 unloaded, a shift
  // by 1 marks &H1FFF. The shift does not wrap, so the top addresses are set by hand.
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

namespace {

// The largest uint64_t from CyclesUntilEvent means that no event is due.
bool Timed(const Bus* bus) {
  return bus != nullptr && bus->CyclesUntilEvent() != std::numeric_limits<uint64_t>::max();
}

// Tells the bus the cycles run since it last heard.
class Clock {
 public:
  explicit Clock(Bus* bus) : bus_(bus) {}
  // Takes the running total, not a difference: totals of 10 and then 25 advance the bus by 10 and
  // then 15. An unchanged total is not passed on.
  void Tell(MachineState& state, uint64_t cycles) {
    if (bus_ != nullptr && cycles != told_) {
      bus_->Advance(state, cycles - told_);
      told_ = cycles;
    }
  }
  uint64_t UntilEvent() const {
    return bus_ != nullptr ? bus_->CyclesUntilEvent() : std::numeric_limits<uint64_t>::max();
  }

 private:
  Bus* bus_;
  uint64_t told_ = 0;
};

template <bool kChecked>
RunResult RunWith(MachineState& state, const RunLimits& limits, Bus* bus,
                  const std::bitset<kMemorySize>& watched, const DataClaims* claims) {
  detail::Executor<false, kChecked> executor(state, bus, Decoding(), Forms(), claims);
  Clock clock(bus);
  RunResult run;
  for (;;) {
    const uint16_t pc = state.pc;
    // Comes first, so the step count left for a burst is at least 1.
    if (run.steps == limits.maxSteps) {
      run.last = {StopReason::Steps, pc};
      break;
    }
    // A pending interrupt also keeps the loop out of the burst, so that Step handles it.
    if (!watched[pc] && !executor.InterruptPending()) {
      const auto burst =
          executor.RunInBytes(watched, limits.maxSteps - run.steps, clock.UntilEvent());
      run.steps += burst.steps;
      clock.Tell(state, executor.Cycles());
      if (burst.last.stop != StopReason::None) {
        run.last = burst.last;
        break;
      }
    } else if (limits.sentinel && pc == *limits.sentinel) {
      run.last = {StopReason::Returned, pc};
      break;
    } else if (run.steps != 0 &&
               std::find(limits.breaks.begin(), limits.breaks.end(), pc) != limits.breaks.end()) {
      run.last = {StopReason::Break, pc};
      break;
    } else {
      const StepResult step = executor.Step();
      clock.Tell(state, executor.Cycles());
      if (step.stop != StopReason::None) {
        run.last = step;
        break;
      }
      ++run.steps;
    }
    // Looked at only after a burst or step without a stop of its own, so that an instruction's
    // stop takes precedence over a watchpoint.
    if (executor.Hit()) {
      run.last = {StopReason::Watch, state.pc};
      run.watch = executor.Hit();
      break;
    }
  }
  run.cycles = executor.Cycles();
  return run;
}

}  // namespace

RunResult Run(MachineState& state, const RunLimits& limits, Bus* bus) {
  std::unique_ptr<std::bitset<kMemorySize>> own;
  if (limits.watched == nullptr) {
    own = std::make_unique<std::bitset<kMemorySize>>(WatchedAddresses(state, limits));
  }
  const std::bitset<kMemorySize>& watched = own ? *own : *limits.watched;
  const bool claimed = limits.claims != nullptr && limits.claims->Any();
  if (!claimed && !Timed(bus)) {
    return RunWith<false>(state, limits, bus, watched, nullptr);
  }
  if (limits.claims != nullptr) {
    return RunWith<true>(state, limits, bus, watched, limits.claims);
  }
  // A timed bus needs the checked loop even when the caller gave no claims, so a set without
  // watchpoints is made for this run.
  const auto claims = std::make_unique<DataClaims>(bus, nullptr);
  return RunWith<true>(state, limits, bus, watched, claims.get());
}

// The high byte goes first and ends up at the higher address. From SS = 0, sentinel &H1234 puts
// &H12 at &HFFFF and &H33 at &HFFFE, and leaves SS at &HFFFE.
void PushSentinel(MachineState& state, uint16_t sentinel) {
  const uint16_t value = static_cast<uint16_t>(sentinel - 1);
  state.memory[--state.ss] = static_cast<uint8_t>(value >> 8);
  state.memory[--state.ss] = static_cast<uint8_t>(value);
}

}  // namespace hd61700::sim
