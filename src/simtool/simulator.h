#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/run_files.h"
#include "sim/machine_state.h"
#include "simtool/machine_run.h"
#include "simtool/program_source.h"
#include "simtool/sim_options.h"
#include "simtool/state_file.h"
#include "simtool/user_values.h"

namespace hd61700::sim {

// The exit statuses of hd61700sim.
struct ExitStatus {
  enum : int {
    AsAsked = 0,
    BadInput = 1,
    StepLimit = 2,
    Undefined = 3,  // an undefined or unmodelled opcode, memory without code
    Off = 4,
    Rom = 5,  // the word area entered without code there
    TestFailed = 6,
    Banking = 7,
  };
};

int ExitStatusOf(StopReason stop);

// One hd61700sim run: loads the program, sets the machine up as the
// command line says, then runs it once, runs the test files or hands it to
// the interactive prompt.
class Simulator {
 public:
  Simulator(SimOptions options, std::istream& input, std::ostream& output, std::ostream& errors);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  int Run();

 private:
  int Fail(const std::string& message);
  std::optional<std::string> RefuseOverlappingFiles();
  std::optional<std::string> RefuseUnusedOutputs() const;
  std::optional<std::string> PrepareMachine();
  std::optional<std::string> ApplyStateFile();
  std::optional<std::string> ApplyLoads();
  std::optional<std::string> ApplySettings();
  std::optional<std::string> ReadRunSettings();
  std::optional<std::string> ReadSymbols(bool assembled);
  UserValues Values() const;
  // An address an option gives (`where` names it), warning of one that
  // looks copied from a listing.
  UserValue ReadAddress(std::string_view where, std::string_view text);
  void Warn(std::string_view where, const std::string& warning);
  void SetUpRun(MachineRun& run) const;
  std::optional<uint16_t> EntryAddress() const;
  bool CallsEntry() const;
  std::optional<std::string> Enter(MachineRun& run, uint16_t entry) const;
  int RunOnce();
  int RunTests();
  int RunTestCase(const std::string& file, const struct TestCase& test);
  void Report(const MachineRun& run, const RunOutcome& result);

  SimOptions options_;
  RunFiles files_;  // what the run reads and writes, as the command line names them
  std::istream& input_;
  std::ostream& output_;
  std::ostream& errors_;
  Labels labels_;
  std::optional<uint16_t> programStart_;
  std::optional<uint16_t> programExecute_;
  bool pcGiven_ = false;
  // The "return" member of the state file: where its call ends.
  std::optional<uint16_t> stateReturn_;
  std::optional<uint16_t> entry_;       // --call or --start
  std::unique_ptr<MachineState> base_;  // the machine before the run
  std::vector<Stub> stubs_;
  std::vector<uint16_t> breaks_;
  std::vector<MemoryRange> shows_;
  FixedInputs inputs_;
};

}  // namespace hd61700::sim
