#include "simtool/machine_run.h"

#include "common/text_util.h"
#include "simtool/memory_fill.h"

namespace hd61700::sim {

std::string_view StopWord(StopReason stop) {
  switch (stop) {
    case StopReason::None:
      return "none";
    case StopReason::Returned:
      return "returned";
    case StopReason::Break:
      return "break";
    case StopReason::Steps:
      return "steps";
    case StopReason::Undefined:
    case StopReason::NoCode:
    case StopReason::Incomplete:
      return "undefined";
    case StopReason::Unmodelled:
      return "unmodelled";
    case StopReason::Off:
      return "off";
    case StopReason::Rom:
      return "rom";
    case StopReason::Banking:
      return "banking";
  }
  return "";
}

MachineRun::MachineRun(MachineState state, const Labels& labels)
    : state_(std::move(state)), labels_(labels) {}

void MachineRun::UpdateAttention(uint16_t address) {
  attention_[address] = breaks_[address] || stubs_.contains(address) || sentinel_ == address;
  const bool stops = breaks_[address] || stubs_.contains(address);
  std::erase(coreStops_, address);
  if (stops) {
    coreStops_.push_back(address);
  }
  watched_.reset();
}

void MachineRun::AddBreak(uint16_t address) {
  breaks_[address] = true;
  UpdateAttention(address);
}

void MachineRun::DeleteBreak(uint16_t address) {
  breaks_[address] = false;
  UpdateAttention(address);
}

void MachineRun::AddStub(Stub stub) {
  const uint16_t address = stub.address;
  stubs_[address] = std::move(stub);
  UpdateAttention(address);
}

std::optional<std::string> MachineRun::Poke(uint16_t address, std::span<const uint8_t> bytes) {
  watched_.reset();
  return PlaceBytes(state_, address, bytes);
}

uint16_t MachineRun::Pop16() {
  const uint16_t low = state_.memory[state_.ss++];
  const uint16_t high = state_.memory[state_.ss++];
  return static_cast<uint16_t>(low | high << 8);
}

// RTN goes to the pushed address plus one.
std::optional<std::string> MachineRun::PrepareCall(uint16_t address) {
  uint32_t candidate = kMemorySize;
  do {
    --candidate;
  } while (candidate != 0 && (state_.loaded[candidate] || attention_[candidate]));
  if (state_.loaded[candidate] || attention_[candidate]) {
    return "no address is free for the call's return: every address from &H0000 to &HFFFF "
           "holds code, data, a stub or a break";
  }
  sentinel_ = static_cast<uint16_t>(candidate);
  UpdateAttention(*sentinel_);
  PushSentinel(state_, *sentinel_);
  state_.pc = address;
  return std::nullopt;
}

std::optional<RunOutcome> MachineRun::Attend(bool first) {
  const uint16_t pc = state_.pc;
  if (sentinel_ == pc) {
    return RunOutcome{StopReason::Returned, "returned to the caller"};
  }
  if (breaks_[pc] && !first) {
    return RunOutcome{StopReason::Break, "break at " + DescribeAddress(pc, labels_)};
  }
  const auto stub = stubs_.find(pc);
  if (stub != stubs_.end()) {
    for (const RegisterSetting& setting : stub->second.settings) {
      WriteRegister(state_, setting.name, setting.value);
    }
    state_.pc = static_cast<uint16_t>(Pop16() + 1);
    return std::nullopt;
  }
  return std::nullopt;
}

// The core's message, with the label of the address where one is known.
RunOutcome MachineRun::Stopped(const StepResult& result) const {
  std::string message = DescribeStop(result, state_);
  const auto label = labels_.names.find(result.address);
  if (label != labels_.names.end()) {
    message += " (" + label->second + ")";
  }
  return {result.stop, std::move(message)};
}

// The core's own loop, which looks at nothing but the watched addresses.
// A stop at a stub is no stop of the run: the caller carries the stub out.
std::optional<RunOutcome> MachineRun::RunCore(uint64_t limit) {
  RunLimits limits{limit - steps_, coreStops_, sentinel_};
  if (!watched_) {
    watched_ = std::make_unique<std::bitset<kMemorySize>>(WatchedAddresses(state_, limits));
  }
  limits.watched = watched_.get();
  const RunResult result = sim::Run(state_, limits, inputs_);
  steps_ += result.steps;
  cycles_ += result.cycles;
  switch (result.last.stop) {
    case StopReason::Returned:
      return RunOutcome{StopReason::Returned, "returned to the caller"};
    case StopReason::Break:
      if (!breaks_[state_.pc]) {
        return std::nullopt;
      }
      return RunOutcome{StopReason::Break, "break at " + DescribeAddress(state_.pc, labels_)};
    case StopReason::Steps:
      return RunOutcome{StopReason::Steps, Format("stopped after %llu instructions",
                                                  static_cast<unsigned long long>(steps_))};
    default:
      return Stopped(result.last);
  }
}

RunOutcome MachineRun::Run(uint64_t limit, const StepObserver* observer) {
  bool first = true;
  for (;;) {
    // A stub returns into code that may need attention in turn.
    while (NeedsAttention(state_.pc)) {
      const uint16_t pc = state_.pc;
      if (std::optional<RunOutcome> stop = Attend(first)) {
        return *stop;
      }
      if (state_.pc == pc) {
        break;  // a break passed over at the first instruction
      }
    }
    first = false;
    if (steps_ >= limit) {
      return {StopReason::Steps,
              Format("stopped after %llu instructions", static_cast<unsigned long long>(steps_))};
    }
    if (observer == nullptr) {
      if (std::optional<RunOutcome> stop = RunCore(limit)) {
        return *stop;
      }
      continue;
    }
    if (observer->before) {
      observer->before(state_);
    }
    const RecordedStep recorded = StepRecorded(state_, inputs_);
    if (recorded.result.stop != StopReason::None) {
      return Stopped(recorded.result);
    }
    cycles_ += recorded.result.cycles;
    ++steps_;
    if (observer->after) {
      observer->after(state_, recorded);
    }
  }
}

}  // namespace hd61700::sim
