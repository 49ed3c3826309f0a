#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "sim/bus.h"
#include "sim/data_claims.h"
#include "sim/machine_state.h"
#include "sim/register_names.h"
#include "sim/run.h"
#include "sim/step.h"
#include "sim/watch.h"

namespace hd61700::sim {

struct RegisterSetting {
  RegisterName name;
  uint16_t value = 0;
};

// A routine the machine does not have: a call to its address returns at
// once with these registers set.
struct Stub {
  uint16_t address = 0;
  std::vector<RegisterSetting> settings;
};

// Why a run of a Machine ended.
struct MachineStop {
  StopReason stop = StopReason::Steps;
  StepResult last;                // the core's stop: its address and entry
  std::optional<WatchHit> watch;  // with StopReason::Watch
};

// What the machine shows an observer before and after each instruction (a
// trace, a debugger's prompt).
struct StepObserver {
  std::function<void(const MachineState&)> before;
  std::function<void(const MachineState&, const RecordedStep&)> after;
};

// One machine being run: its state and counters, the bus it is attached
// to, and what stops it or stands in for a routine: breakpoints,
// watchpoints, stubs, and the return address of a call. Run keeps to the
// core's fast loop unless an observer wants each instruction, and stops
// the same way either way.
class Machine {
 public:
  explicit Machine(MachineState state);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  MachineState& State() { return state_; }
  const MachineState& State() const { return state_; }
  uint64_t Steps() const { return steps_; }
  uint64_t Cycles() const { return cycles_; }

  // The bus the machine reaches; none (null) by default. Not owned.
  void Attach(Bus* bus);

  void AddBreak(uint16_t address);
  void DeleteBreak(uint16_t address);
  const std::bitset<kMemorySize>& Breaks() const { return breaks_; }
  // The watchpoint's index in Watches().
  size_t AddWatch(const Watchpoint& watch);
  void DeleteWatch(size_t index);
  const std::vector<Watchpoint>& Watches() const { return watch_.Watches(); }
  void AddStub(Stub stub);

  // To be called after changing State().loaded (placing code or data),
  // which decides where the core's loop must look before it fetches.
  void LoadedChanged() { watched_.reset(); }
  // Pushes the return address of a call that ends the run when it is
  // reached: the highest address that holds no content, no stub and no
  // break (the word area's only when the byte area has none); PC goes to
  // `address`. False when every address holds something.
  [[nodiscard]] bool PrepareCall(uint16_t address);
  // Reaching `address` ends the run as returned, with nothing pushed: the
  // return address of a call a state file continues.
  void ReturnAt(uint16_t address);
  // Where the run ends as returned, if anywhere.
  std::optional<uint16_t> ReturnAddress() const { return sentinel_; }

  // Runs until a stop; `limit` counts the instructions of the whole life
  // of the machine. A break at the first instruction does not stop it, so
  // that a run can go on from a break.
  MachineStop Run(uint64_t limit, const StepObserver* observer = nullptr);

 private:
  std::optional<MachineStop> Attend(bool first);
  std::optional<MachineStop> RunCore(uint64_t limit);
  std::optional<MachineStop> RunObserved(const StepObserver& observer);
  uint16_t Pop16();
  void UpdateAttention(uint16_t address);
  void ClaimsChanged();

  MachineState state_;
  Bus* bus_ = nullptr;
  uint64_t steps_ = 0;
  uint64_t cycles_ = 0;
  std::bitset<kMemorySize> breaks_;
  std::bitset<kMemorySize> attention_;  // breaks, stubs and the sentinel
  // The core's loop stops at breaks and stubs alike; its watched addresses
  // are made again after anything they depend on changes.
  std::vector<uint16_t> coreStops_;
  std::unique_ptr<std::bitset<kMemorySize>> watched_;
  MemoryWatch watch_{{}};
  std::unique_ptr<DataClaims> claims_;
  std::map<uint16_t, Stub> stubs_;
  std::optional<uint16_t> sentinel_;
};

}  // namespace hd61700::sim
