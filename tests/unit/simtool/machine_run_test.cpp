// The tool's run goes through the core's loop unless it shows each
// instruction; stubs, breaks, the sentinel and the step limit must stop
// both ways alike.

#include "simtool/machine_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "simtool/memory_fill.h"
#include "simtool/program_source.h"
#include "test_support.h"

namespace hd61700::sim {
namespace {

// Calls a ROM routine 200 times and adds what it returns in $0.
constexpr const char* kSource =
    "ROM:    EQU &H0ABC\n"
    "        ORG &H7000\n"
    "MAIN:   LD $2,200\n"
    "LOOP:   CAL ROM\n"
    "        AD $1,$0\n"
    "        SB $2,1\n"
    "        JR NZ,LOOP\n"
    "BACK:   RTN\n";

// The source is assembled from a file of the test's own scratch folder.
class MachineRunTest : public ScratchDirectory {
 protected:
  LoadedProgram Program() const {
    ProgramLoad load = LoadProgram(WriteFile("main.asm", kSource), {}, {});
    EXPECT_TRUE(load.program) << load.error;
    return std::move(*load.program);
  }
};

struct Finish {
  RunOutcome outcome;
  std::unique_ptr<MachineState> state;
  uint64_t steps = 0;
  uint64_t cycles = 0;
};

struct RunSetup {
  std::vector<uint16_t> breaks;
  uint64_t limit = 100'000;
  int runs = 1;  // a run goes on from where the previous one stopped
};

Finish RunProgram(const LoadedProgram& program, const RunSetup& setup, bool singleSteps) {
  auto state = std::make_unique<MachineState>();
  EXPECT_FALSE(PlaceProgram(*state, program.image));
  MachineRun run(*state, program.labels);
  run.AddStub({*program.labels.values.Read("ROM").value, {{{RegisterName::Main, 0}, 3}}});
  for (const uint16_t address : setup.breaks) {
    run.AddBreak(address);
  }
  EXPECT_FALSE(run.PrepareCall(*program.labels.values.Read("MAIN").value));
  const StepObserver observer;
  Finish finish;
  for (int i = 0; i < setup.runs; ++i) {
    finish.outcome = run.Run(setup.limit, singleSteps ? &observer : nullptr);
  }
  finish.state = std::make_unique<MachineState>(run.State());
  finish.steps = run.Steps();
  finish.cycles = run.Cycles();
  return finish;
}

TEST_F(MachineRunTest, CoreLoopStopsAsSingleStepsDo) {
  const LoadedProgram program = Program();
  const uint16_t loop = *program.labels.values.Read("LOOP").value;
  const uint16_t back = *program.labels.values.Read("BACK").value;
  const struct {
    const char* name;
    RunSetup setup;
    StopReason stop;
    uint64_t steps;
  } cases[] = {
      {"returns", {}, StopReason::Returned, 1 + 200 * 4 + 1},
      {"break", {{loop}, 100'000, 1}, StopReason::Break, 1},
      {"goes on from a break, past a stub", {{loop}, 100'000, 3}, StopReason::Break, 9},
      {"break at the end", {{back}}, StopReason::Break, 801},
      {"step limit", {{}, 100}, StopReason::Steps, 100},
  };
  for (const auto& c : cases) {
    const Finish core = RunProgram(program, c.setup, false);
    const Finish stepped = RunProgram(program, c.setup, true);
    EXPECT_EQ(core.outcome.stop, c.stop) << c.name << ": " << core.outcome.message;
    EXPECT_EQ(core.steps, c.steps) << c.name;
    EXPECT_EQ(stepped.outcome.stop, core.outcome.stop) << c.name;
    EXPECT_EQ(stepped.outcome.message, core.outcome.message) << c.name;
    EXPECT_EQ(stepped.steps, core.steps) << c.name;
    EXPECT_EQ(stepped.cycles, core.cycles) << c.name;
    EXPECT_EQ(stepped.state->r, core.state->r) << c.name;
    EXPECT_EQ(stepped.state->pc, core.state->pc) << c.name;
    EXPECT_EQ(stepped.state->ss, core.state->ss) << c.name;
    EXPECT_EQ(stepped.state->f, core.state->f) << c.name;
  }
  const Finish whole = RunProgram(program, {}, false);
  EXPECT_EQ(whole.state->r[1], (200 * 3) & 0xFF);
}

TEST_F(MachineRunTest, PokedCodeRunsInTheCoreLoop) {
  const LoadedProgram program = Program();
  auto state = std::make_unique<MachineState>();
  ASSERT_FALSE(PlaceProgram(*state, program.image));
  MachineRun run(*state, program.labels);
  ASSERT_FALSE(run.PrepareCall(0x9000));
  // Nothing is loaded at &H9000 until the poke puts a RTN there.
  EXPECT_EQ(run.Run(100).stop, StopReason::NoCode);
  const uint8_t rtn[] = {0xF7};
  ASSERT_FALSE(run.Poke(0x9000, rtn));
  EXPECT_EQ(run.Run(100).stop, StopReason::Returned);
  EXPECT_FALSE(run.Poke(0xFFFF, rtn));
  const uint8_t two[] = {0xF7, 0xF7};
  EXPECT_TRUE(run.Poke(0xFFFF, two));
}

// The return of a call lands where nothing is: the byte area's highest free
// address, else the word area's; with every address taken the call is
// refused.
TEST(MachineRunSentinel, LiesWhereNothingIsLoaded) {
  auto state = std::make_unique<MachineState>();
  for (uint32_t address = kWordAreaEnd; address < kMemorySize; ++address) {
    state->loaded.set(address);
  }
  state->memory[0x0C00] = 0xF7;  // RTN
  const Labels labels;
  {
    MachineRun run(*state, labels);
    ASSERT_FALSE(run.PrepareCall(0x0C00));
    const RunOutcome outcome = run.Run(10);
    EXPECT_EQ(outcome.stop, StopReason::Returned);
    EXPECT_EQ(run.Steps(), 1u);
    EXPECT_EQ(run.State().pc, kWordAreaEnd - 1);
  }
  state->loaded.set();
  MachineRun full(*state, labels);
  EXPECT_TRUE(full.PrepareCall(0x0C00));
}

}  // namespace
}  // namespace hd61700::sim
