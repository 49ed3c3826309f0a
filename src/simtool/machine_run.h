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

#include "sim/machine_state.h"
#include "sim/run.h"
#include "sim/step.h"
#include "simtool/program_source.h"
#include "simtool/register_names.h"

namespace hd61700::sim {

// The word of the state file's "stop" member for why a run ended; memory
// without code in the byte area counts as undefined.
std::string_view StopWord(StopReason stop);

struct RegisterSetting {
  RegisterName name;
  uint16_t value = 0;
};

// A routine the PC does not have: a call to its address returns at once
// with these registers set.
struct Stub {
  uint16_t address = 0;
  std::vector<RegisterSetting> settings;
};

struct RunOutcome {
  StopReason stop = StopReason::Steps;
  std::string message;  // what ended the run, naming the address
};

// What the run shows an observer before and after each instruction (the
// trace and the interactive prompt).
struct StepObserver {
  std::function<void(const MachineState&)> before;
  std::function<void(const MachineState&, const RecordedStep&)> after;
};

// One machine being run: its state, the counters, the addresses that stop
// it or stand for a routine, and the sentinel return address of a call.
class MachineRun {
 public:
  MachineRun(MachineState state, const Labels& labels);
  MachineRun(const MachineRun&) = delete;
  MachineRun& operator=(const MachineRun&) = delete;

  MachineState& State() { return state_; }
  const MachineState& State() const { return state_; }
  uint64_t Steps() const { return steps_; }
  uint64_t Cycles() const { return cycles_; }
  Inputs& Peripherals() { return inputs_; }

  void AddBreak(uint16_t address);
  void DeleteBreak(uint16_t address);
  const std::bitset<kMemorySize>& Breaks() const { return breaks_; }
  void AddStub(Stub stub);
  // Bytes into memory from `address` on, marked as loaded; a message when
  // they would run past &HFFFF.
  [[nodiscard]] std::optional<std::string> Poke(uint16_t address, std::span<const uint8_t> bytes);
  // Pushes the return address of a call that ends the run when it is
  // reached: the highest address that holds no content, no stub and no
  // break (the word area's only when the byte area has none). A message
  // when every address holds something.
  [[nodiscard]] std::optional<std::string> PrepareCall(uint16_t address);
  // Runs until a stop; `limit` counts the instructions of the whole run.
  // A break at the first instruction does not stop it, so that a run can
  // go on from a break.
  RunOutcome Run(uint64_t limit, const StepObserver* observer = nullptr);

 private:
  bool NeedsAttention(uint16_t pc) const { return attention_[pc]; }
  RunOutcome Stopped(const StepResult& result) const;
  std::optional<RunOutcome> Attend(bool first);
  std::optional<RunOutcome> RunCore(uint64_t limit);
  uint16_t Pop16();
  void UpdateAttention(uint16_t address);

  MachineState state_;
  const Labels& labels_;
  Inputs inputs_;
  uint64_t steps_ = 0;
  uint64_t cycles_ = 0;
  std::bitset<kMemorySize> breaks_;
  std::bitset<kMemorySize> attention_;  // breaks, stubs and the sentinel
  // The core's loop stops at breaks and stubs alike; its watched addresses
  // are made again after anything they depend on changes.
  std::vector<uint16_t> coreStops_;
  std::unique_ptr<std::bitset<kMemorySize>> watched_;
  std::map<uint16_t, Stub> stubs_;
  std::optional<uint16_t> sentinel_;
};

}  // namespace hd61700::sim
