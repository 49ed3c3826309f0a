/*
 * Runs one simulated machine until something stops it. Run first lets Attend deal with a marked
 * address at PC (sentinel, break or stub). It then hands over to RunCore for a stretch of
 * instructions or, with an observer, to RunObserved for a single one, and repeats until a stop is
 * reported. attention_, coreStops_ and watched_ follow from the breaks, stubs and sentinel, so a
 * change to those must go through UpdateAttention; claims_ follows from the bus and the
 * watchpoints through ClaimsChanged.
 */
#include "sim/machine.h"

#include <utility>

namespace hd61700::sim {

Machine::Machine(MachineState state) : state_(std::move(state)) {}

void Machine::Attach(Bus* bus) {
  bus_ = bus;
  ClaimsChanged();
}

// claims_ is made from the bus and watch_ as they are now, so a change to either must come through
// here. The constructor makes none; Run does if it finds none.
void Machine::ClaimsChanged() {
  claims_ = std::make_unique<DataClaims>(bus_, watch_.Empty() ? nullptr : &watch_);
}

void Machine::UpdateAttention(uint16_t address) {
  attention_[address] = breaks_[address] || stubs_.contains(address) || sentinel_ == address;
  const bool stops = breaks_[address] || stubs_.contains(address);
  // Erasing first keeps one entry per address however often a break or stub is set there. The
  // sentinel stays out because RunCore passes it to the core separately.
  std::erase(coreStops_, address);
  if (stops) {
    coreStops_.push_back(address);
  }
  watched_.reset();
}

void Machine::AddBreak(uint16_t address) {
  breaks_[address] = true;
  UpdateAttention(address);
}

void Machine::DeleteBreak(uint16_t address) {
  breaks_[address] = false;
  UpdateAttention(address);
}

size_t Machine::AddWatch(const Watchpoint& watch) {
  std::vector<Watchpoint> watches = watch_.Watches();
  watches.push_back(watch);
  watch_ = MemoryWatch(std::move(watches));
  ClaimsChanged();
  return watch_.Watches().size() - 1;
}

void Machine::DeleteWatch(size_t index) {
  std::vector<Watchpoint> watches = watch_.Watches();
  // An index past the end is ignored; a valid one moves the later watchpoints down by one index.
  if (index < watches.size()) {
    watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(index));
    watch_ = MemoryWatch(std::move(watches));
    ClaimsChanged();
  }
}

void Machine::AddStub(Stub stub) {
  const uint16_t address = stub.address;
  stubs_[address] = std::move(stub);
  UpdateAttention(address);
}

// Undoes the two pushes of PushSentinel: &HFE at &HFFFE and &HFF at &HFFFF give &HFFFE, and SS
// wraps to 0.
uint16_t Machine::Pop16() {
  const uint16_t low = state_.memory[state_.ss++];
  const uint16_t high = state_.memory[state_.ss++];
  return static_cast<uint16_t>(low | high << 8);
}

// RTN goes to the pushed address plus one.
bool Machine::PrepareCall(uint16_t address) {
  // Starts one past the top, so &HFFFF is tried first. A sentinel still in force counts as taken:
  // with &HFFFF and &HFFFE free, a first call gets &HFFFF and a second &HFFFE.
  uint32_t candidate = kMemorySize;
  do {
    --candidate;
  } while (candidate != 0 && (state_.loaded[candidate] || attention_[candidate]));
  // The loop also ends at address 0 when that is taken, hence the second test. Failing here leaves
  // the state unchanged.
  if (state_.loaded[candidate] || attention_[candidate]) {
    return false;
  }
  ReturnAt(static_cast<uint16_t>(candidate));
  PushSentinel(state_, *sentinel_);
  state_.pc = address;
  return true;
}

void Machine::ReturnAt(uint16_t address) {
  // sentinel_ must change first: UpdateAttention compares against it, and the old address would
  // otherwise stay marked.
  const std::optional<uint16_t> previous = std::exchange(sentinel_, address);
  if (previous) {
    UpdateAttention(*previous);
  }
  UpdateAttention(address);
}

// The sentinel, breaks and stubs, before the instruction at PC runs.
std::optional<MachineStop> Machine::Attend(bool first) {
  const uint16_t pc = state_.pc;
  if (sentinel_ == pc) {
    return MachineStop{StopReason::Returned, {StopReason::Returned, pc}, std::nullopt};
  }
  if (breaks_[pc] && !first) {
    return MachineStop{StopReason::Break, {StopReason::Break, pc}, std::nullopt};
  }
  const auto stub = stubs_.find(pc);
  if (stub != stubs_.end()) {
    // The settings come before the pop, so one for SS moves where the return address is read, and
    // one for PC is overwritten.
    for (const RegisterSetting& setting : stub->second.settings) {
      WriteRegister(state_, setting.name, setting.value);
    }
    state_.pc = static_cast<uint16_t>(Pop16() + 1);
  }
  return std::nullopt;
}

// The core's own loop, which looks at nothing but the watched addresses.
// A stop at a stub is no stop of the run: Run carries the stub out.
std::optional<MachineStop> Machine::RunCore(uint64_t limit) {
  // Run has already checked that steps_ is below limit, so the difference cannot wrap.
  RunLimits limits{limit - steps_, coreStops_, sentinel_};
  if (!watched_) {
    watched_ = std::make_unique<std::bitset<kMemorySize>>(WatchedAddresses(state_, limits));
  }
  limits.watched = watched_.get();
  limits.claims = claims_.get();
  const RunResult result = sim::Run(state_, limits, bus_);
  steps_ += result.steps;
  cycles_ += result.cycles;
  if (result.last.stop == StopReason::Break && !breaks_[state_.pc]) {
    return std::nullopt;  // a stub
  }
  return MachineStop{result.last.stop, result.last, result.watch};
}

std::optional<MachineStop> Machine::RunObserved(const StepObserver& observer) {
  if (observer.before) {
    observer.before(state_);
  }
  const RecordedStep recorded = StepRecorded(state_, bus_, claims_.get());
  // An interrupt's entry takes its cycles even when the instruction at the
  // vector stops the run.
  cycles_ += recorded.result.cycles;
  if (bus_ != nullptr) {
    bus_->Advance(state_, recorded.result.cycles);
  }
  if (recorded.result.stop != StopReason::None) {
    return MachineStop{recorded.result.stop, recorded.result, std::nullopt};
  }
  // An instruction that stops the run is neither counted nor shown to observer.after; one that
  // only hits a watchpoint is both.
  ++steps_;
  if (observer.after) {
    observer.after(state_, recorded);
  }
  if (recorded.watch) {
    return MachineStop{StopReason::Watch, {StopReason::Watch, state_.pc}, recorded.watch};
  }
  return std::nullopt;
}

MachineStop Machine::Run(uint64_t limit, const StepObserver* observer) {
  if (!claims_) {
    ClaimsChanged();
  }
  bool first = true;
  for (;;) {
    // A stub returns into code that may need attention in turn.
    while (attention_[state_.pc]) {
      const uint16_t pc = state_.pc;
      if (std::optional<MachineStop> stop = Attend(first)) {
        return *stop;
      }
      if (state_.pc == pc) {
        break;  // a break passed over at the first instruction
      }
    }
    first = false;
    if (steps_ >= limit) {
      return {StopReason::Steps, {StopReason::Steps, state_.pc}, std::nullopt};
    }
    std::optional<MachineStop> stop = observer ? RunObserved(*observer) : RunCore(limit);
    if (stop) {
      return *stop;
    }
  }
}

}  // namespace hd61700::sim
