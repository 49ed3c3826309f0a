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
    case StopReason::Watch:
      return "watch";
  }
  return "";
}

MachineRun::MachineRun(MachineState state, const Labels& labels)
    : machine_(std::move(state)), labels_(labels) {
  machine_.Attach(&inputs_);
}

std::optional<std::string> MachineRun::Poke(uint16_t address, std::span<const uint8_t> bytes) {
  machine_.LoadedChanged();
  return PlaceBytes(machine_.State(), address, bytes);
}

std::optional<std::string> MachineRun::PrepareCall(uint16_t address) {
  if (!machine_.PrepareCall(address)) {
    return "no address is free for the call's return: every address from &H0000 to &HFFFF "
           "holds code, data, a stub or a break";
  }
  return std::nullopt;
}

RunOutcome MachineRun::Describe(const MachineStop& stop) const {
  switch (stop.stop) {
    case StopReason::Returned:
      return {stop.stop, "returned to the caller"};
    case StopReason::Break:
      return {stop.stop, "break at " + DescribeAddress(stop.last.address, labels_)};
    case StopReason::Steps:
      return {stop.stop, Format("stopped after %llu instructions",
                                static_cast<unsigned long long>(machine_.Steps()))};
    case StopReason::Watch:
      return {stop.stop, Format("watchpoint %zu: %s of &H%04X (%02X to %02X), next ",
                                stop.watch->watch + 1, stop.watch->write ? "write" : "read",
                                stop.watch->address, stop.watch->before, stop.watch->after) +
                             DescribeAddress(stop.last.address, labels_)};
    default:
      break;
  }
  // The core's message, with the label of the address where one is known.
  std::string message = DescribeStop(stop.last, machine_.State());
  const auto label = labels_.names.find(stop.last.address);
  if (label != labels_.names.end()) {
    message += " (" + label->second + ")";
  }
  return {stop.stop, std::move(message)};
}

RunOutcome MachineRun::Run(uint64_t limit, const StepObserver* observer) {
  return Describe(machine_.Run(limit, observer));
}

}  // namespace hd61700::sim
