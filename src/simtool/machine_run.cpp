#include "simtool/machine_run.h"

#include "common/text_util.h"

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
}

void MachineRun::AddBreak(uint16_t address) {
  if (!breaks_[address]) {
    breakList_.push_back(address);
  }
  breaks_[address] = true;
  UpdateAttention(address);
}

void MachineRun::DeleteBreak(uint16_t address) {
  std::erase(breakList_, address);
  breaks_[address] = false;
  UpdateAttention(address);
}

void MachineRun::AddStub(Stub stub) {
  const uint16_t address = stub.address;
  stubs_[address] = std::move(stub);
  UpdateAttention(address);
}

uint16_t MachineRun::Pop16() {
  const uint16_t low = state_.memory[state_.ss++];
  const uint16_t high = state_.memory[state_.ss++];
  return static_cast<uint16_t>(low | high << 8);
}

// The highest address of the byte area that nothing else uses; RTN goes to
// the pushed address plus one.
void MachineRun::PrepareCall(uint16_t address) {
  uint32_t candidate = kMemorySize - 1;
  while (candidate > kWordAreaEnd && (state_.loaded[candidate] || attention_[candidate])) {
    --candidate;
  }
  sentinel_ = static_cast<uint16_t>(candidate);
  UpdateAttention(*sentinel_);
  PushSentinel(state_, *sentinel_);
  state_.pc = address;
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

// Without stubs and without an observer the core's own loop runs the
// program: it steps through byte memory without looking at anything else.
RunOutcome MachineRun::RunWithoutStubs(uint64_t limit) {
  const RunLimits limits{limit - steps_, breakList_, sentinel_};
  const RunResult result = sim::Run(state_, limits, inputs_);
  steps_ += result.steps;
  cycles_ += result.cycles;
  switch (result.last.stop) {
    case StopReason::Returned:
      return {StopReason::Returned, "returned to the caller"};
    case StopReason::Break:
      return {StopReason::Break, "break at " + DescribeAddress(state_.pc, labels_)};
    case StopReason::Steps:
      return {StopReason::Steps,
              Format("stopped after %llu instructions", static_cast<unsigned long long>(steps_))};
    default:
      return Stopped(result.last);
  }
}

RunOutcome MachineRun::Run(uint64_t limit, const StepObserver* observer) {
  if (observer == nullptr && stubs_.empty() && steps_ < limit) {
    return RunWithoutStubs(limit);
  }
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
      const StepResult result = Step(state_, inputs_);
      if (result.stop != StopReason::None) {
        return Stopped(result);
      }
      cycles_ += result.cycles;
      ++steps_;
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
