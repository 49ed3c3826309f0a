#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/bus.h"
#include "sim/machine.h"
#include "sim/machine_state.h"
#include "sim/step.h"
#include "simtool/program_source.h"

namespace hd61700::sim {

// The word of the state file's "stop" member for why a run ended; memory
// without code in the byte area counts as undefined.
std::string_view StopWord(StopReason stop);

struct RunOutcome {
  StopReason stop = StopReason::Steps;
  std::string message;  // what ended the run, naming the address
};

// The tool's machine: the core's Machine with the inputs the command line
// and the test files give, and its stops put in words with the program's
// labels.
class MachineRun {
 public:
  MachineRun(MachineState state, const Labels& labels);
  MachineRun(const MachineRun&) = delete;
  MachineRun& operator=(const MachineRun&) = delete;

  Machine& Core() { return machine_; }
  MachineState& State() { return machine_.State(); }
  const MachineState& State() const { return machine_.State(); }
  uint64_t Steps() const { return machine_.Steps(); }
  uint64_t Cycles() const { return machine_.Cycles(); }
  FixedInputs& Peripherals() { return inputs_; }

  void AddBreak(uint16_t address) { machine_.AddBreak(address); }
  void DeleteBreak(uint16_t address) { machine_.DeleteBreak(address); }
  const std::bitset<kMemorySize>& Breaks() const { return machine_.Breaks(); }
  void AddStub(Stub stub) { machine_.AddStub(std::move(stub)); }
  // Bytes into memory from `address` on, marked as loaded; a message when
  // they would run past &HFFFF.
  [[nodiscard]] std::optional<std::string> Poke(uint16_t address, std::span<const uint8_t> bytes);
  // Machine::PrepareCall, with a message when no address is free.
  [[nodiscard]] std::optional<std::string> PrepareCall(uint16_t address);
  RunOutcome Run(uint64_t limit, const StepObserver* observer = nullptr);

 private:
  RunOutcome Describe(const MachineStop& stop) const;

  FixedInputs inputs_;
  Machine machine_;
  const Labels& labels_;
};

}  // namespace hd61700::sim
