// The machine core stops on breaks, watchpoints and the call's return, and
// reaches its bus, the same way in its fast loop as in observed steps.

#include "sim/machine.h"

#include <gtest/gtest.h>

#include <bitset>
#include <memory>
#include <vector>

#include "sim_fixture.h"

namespace hd61700::sim {
namespace {

constexpr uint16_t kData = 0x8000;

// The NOPs after a routine's RTN keep it away from memory without code,
// where the fast loop hands over to single steps.
constexpr uint8_t kNop = 0xF8;

// ST $1,(IX+$SZ) / LD $3,(IX+$SZ) / RTN, with IX at kData and $SZ = $0 = 0.
std::unique_ptr<Machine> StoreThenLoad(uint8_t before) {
  auto state = ExampleMachine();
  Put(*state, 0x7000, {0x20, 0x41, 0x28, 0x43, 0xF7, kNop, kNop, kNop});
  state->ix = kData;
  state->r[1] = 0x5A;
  state->memory[kData] = before;
  auto machine = std::make_unique<Machine>(*state);
  EXPECT_TRUE(machine->PrepareCall(0x7000));
  return machine;
}

const StepObserver kEachStep;

TEST(MachineWatch, StopsAfterTheInstructionInBothLoops) {
  const struct {
    const char* name;
    Watchpoint watch;
    uint8_t before;
    StopReason stop;
    uint16_t pc;  // after the stop
    bool write;
    uint8_t hitBefore;
    uint8_t hitAfter;
  } cases[] = {
      {"a write that changes the value",
       {kData, 1, WatchKind::Write},
       0x00,
       StopReason::Watch,
       0x7002,
       true,
       0x00,
       0x5A},
      {"a write of the same value",
       {kData, 1, WatchKind::Write},
       0x5A,
       StopReason::Returned,
       0,
       false,
       0,
       0},
      {"a read", {kData, 1, WatchKind::Read}, 0x00, StopReason::Watch, 0x7004, false, 0x5A, 0x5A},
      {"any access, the write first",
       {kData, 1, WatchKind::Access},
       0x5A,
       StopReason::Watch,
       0x7002,
       true,
       0x5A,
       0x5A},
      {"a range that ends before",
       {kData - 4, 4, WatchKind::Access},
       0x00,
       StopReason::Returned,
       0,
       false,
       0,
       0},
      {"a range that wraps onto it",
       {0xFFFF, 0x8002, WatchKind::Write},
       0x00,
       StopReason::Watch,
       0x7002,
       true,
       0x00,
       0x5A},
  };
  for (const auto& c : cases) {
    for (const bool observed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (observed ? ", observed" : ", fast loop"));
      auto machine = StoreThenLoad(c.before);
      EXPECT_EQ(machine->AddWatch(c.watch), 0u);
      const MachineStop stop = machine->Run(100, observed ? &kEachStep : nullptr);
      ASSERT_EQ(stop.stop, c.stop);
      if (c.stop != StopReason::Watch) {
        continue;
      }
      EXPECT_EQ(machine->State().pc, c.pc);
      ASSERT_TRUE(stop.watch);
      EXPECT_EQ(stop.watch->address, kData);
      EXPECT_EQ(stop.watch->write, c.write);
      EXPECT_EQ(stop.watch->before, c.hitBefore);
      EXPECT_EQ(stop.watch->after, c.hitAfter);
      // The run goes on from the stop to the routine's end.
      machine->DeleteWatch(0);
      EXPECT_EQ(machine->Run(100).stop, StopReason::Returned);
      EXPECT_EQ(machine->State().r[3], 0x5A);
    }
  }
}

// A bus that keeps what reached it and answers for one data address.
class RecordingBus : public Bus {
 public:
  RecordingBus() { claimed_.set(kData); }

  void Output(OutputKind kind, uint8_t value) override { outputs.push_back({kind, value}); }
  const std::bitset<kMemorySize>* ClaimedMemory() const override { return &claimed_; }
  uint8_t ReadMemory(uint16_t address) override {
    reads.push_back(address);
    return 0x99;
  }
  void WriteMemory(uint16_t address, uint8_t value) override {
    writes.push_back({OutputKind::LcdData, value});
    reads.push_back(address);
  }

  std::vector<sim::Output> outputs;
  std::vector<sim::Output> writes;
  std::vector<uint16_t> reads;

 private:
  std::bitset<kMemorySize> claimed_;
};

TEST(MachineBus, SeesOutputsAndClaimedMemoryInBothLoops) {
  for (const bool observed : {false, true}) {
    SCOPED_TRACE(observed ? "observed" : "fast loop");
    auto state = ExampleMachine();
    // STL &H41 / ST $1,(IX+$SZ) / LD $3,(IX+$SZ) / RTN
    Put(*state, 0x7000, {0x52, 0x41, 0x20, 0x41, 0x28, 0x43, 0xF7, kNop, kNop, kNop});
    state->ix = kData;
    state->r[1] = 0x5A;
    Machine machine(*state);
    RecordingBus bus;
    machine.Attach(&bus);
    ASSERT_TRUE(machine.PrepareCall(0x7000));
    EXPECT_EQ(machine.Run(100, observed ? &kEachStep : nullptr).stop, StopReason::Returned);
    ASSERT_EQ(bus.outputs.size(), 1u);
    EXPECT_EQ(bus.outputs[0].kind, OutputKind::LcdData);
    EXPECT_EQ(bus.outputs[0].value, 0x41);
    ASSERT_EQ(bus.writes.size(), 1u);
    EXPECT_EQ(bus.writes[0].value, 0x5A);
    EXPECT_EQ(bus.reads, (std::vector<uint16_t>{kData, kData}));
    EXPECT_EQ(machine.State().memory[kData], 0x00);  // the RAM under the device
    EXPECT_EQ(machine.State().r[3], 0x99);
  }
}

// A timer that requests the TIMER interrupt (IB bit 1) after `period`
// cycles, and keeps the largest step of time it was told.
class Timer : public Bus {
 public:
  explicit Timer(uint64_t period) : period_(period) {}

  uint64_t CyclesUntilEvent() const override { return period_ - std::min(period_, elapsed_); }
  void Advance(MachineState& state, uint64_t cycles) override {
    largestStep = std::max(largestStep, cycles);
    elapsed_ += cycles;
    if (elapsed_ >= period_) {
      state.ib |= 0x02;
    }
  }

  uint64_t largestStep = 0;

 private:
  uint64_t period_;
  uint64_t elapsed_ = 0;
};

TEST(MachineBus, TimerInterruptIsTakenOnTimeInBothLoops) {
  for (const bool observed : {false, true}) {
    SCOPED_TRACE(observed ? "observed" : "fast loop");
    auto state = ExampleMachine();
    Put(*state, 0x7000, {0xB7, 0x81, kNop, kNop, kNop});  // JR to itself: 6 cycles
    PutWords(*state, 0x0042, {0xF8, 0x00});               // NOP at the TIMER vector
    state->ie = 0x10;                                     // the TIMER line enabled
    Machine machine(*state);
    Timer timer(1000);
    machine.Attach(&timer);
    machine.AddBreak(0x0043);
    const MachineStop stop = machine.Run(1'000'000, observed ? &kEachStep : nullptr);
    EXPECT_EQ(stop.stop, StopReason::Break);
    // 167 jumps reach the event (1002 cycles), then the entry's 12 and the
    // NOP's 6.
    EXPECT_EQ(machine.Cycles(), 1002u + 12u + 6u);
    EXPECT_EQ(machine.Steps(), 168u);
    EXPECT_LE(timer.largestStep, 1002u);
  }
}

}  // namespace
}  // namespace hd61700::sim
