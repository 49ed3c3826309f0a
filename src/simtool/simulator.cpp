/*
 * Carries out one simulator run: it checks the files named on the command line, builds the
 * starting machine in base_, then runs the test cases, the debugger or a single run.
 * PrepareMachine must come before any of these, since it fills base_, labels_, the entry address,
 * stubs, breaks and inputs they share. SetUpRun gives those settings to each MachineRun, and Enter
 * or PrepareCall sets where it begins. Preparation errors travel up as optional strings, where an
 * empty optional means success, and Fail turns them into a message and an exit status.
 */
#include "simtool/simulator.h"

#include <initializer_list>
#include <sstream>
#include <system_error>

#include "common/input_file.h"
#include "common/run_files.h"
#include "common/text_file.h"
#include "common/text_util.h"
#include "loader/symbol_file.h"
#include "simtool/debugger.h"
#include "simtool/input_file.h"
#include "simtool/memory_fill.h"
#include "simtool/state_report.h"
#include "simtool/test_file.h"
#include "simtool/trace_text.h"
#include "simtool/user_values.h"

namespace hd61700::sim {

namespace {

// "FILE:LINE: MESSAGE", whatever bytes the file's name and the message hold.
std::string FileLineMessage(const std::string& file, size_t line, const std::string& message) {
  return file + ':' + std::to_string(line) + ": " + message;
}

// Borrows the file and its path from the caller, so it must not outlive the CloseOutputs call it
// is built for. A file that was never opened may be listed too; both passes skip it.
struct OpenOutput {
  TextFile* file;
  const std::string& path;
};

// Completes the open files among `outputs` once every one has been written
// in full, or names the first that failed; none of them replaces its
// target then.
std::optional<std::string> CloseOutputs(std::initializer_list<OpenOutput> outputs) {
  // All files are flushed before any is closed, because Close is where a file takes its target's
  // name. With one loop for both, the trace could replace its target before the state file proved
  // unwritable.
  for (const OpenOutput& output : outputs) {
    if (output.file->IsOpen() && !output.file->Flush()) {
      return output.path + ": cannot be written";
    }
  }
  for (const OpenOutput& output : outputs) {
    if (output.file->IsOpen() && !output.file->Close()) {
      return output.path + ": cannot be written";
    }
  }
  return std::nullopt;
}

}  // namespace

// A return, a break and a watch count as success because the run ended in a way the user set up.
// ExitStatus::TestFailed does not come from here; RunTests returns it.
int ExitStatusOf(StopReason stop) {
  switch (stop) {
    case StopReason::None:
    case StopReason::Returned:
    case StopReason::Break:
    case StopReason::Watch:
      return ExitStatus::AsAsked;
    case StopReason::Steps:
      return ExitStatus::StepLimit;
    case StopReason::Undefined:
    case StopReason::NoCode:
    case StopReason::Incomplete:
    case StopReason::Unmodelled:
      return ExitStatus::Undefined;
    case StopReason::Off:
      return ExitStatus::Off;
    case StopReason::Rom:
      return ExitStatus::Rom;
    case StopReason::Banking:
      return ExitStatus::Banking;
  }
  return ExitStatus::BadInput;
}

// The three streams are kept by reference and must outlive the simulator. base_ starts as a fresh
// MachineState that PrepareMachine fills.
Simulator::Simulator(SimOptions options, std::istream& input, std::ostream& output,
                     std::ostream& errors)
    : options_(std::move(options)),
      input_(input),
      output_(output),
      errors_(errors),
      base_(std::make_unique<MachineState>()) {}

// Returns the status as well as printing, so a caller ends the run with "return Fail(...)".
int Simulator::Fail(const std::string& message) {
  errors_ << "hd61700sim: " << ShowControls(message) << "\n";
  return ExitStatus::BadInput;
}

int Simulator::Run() {
  // These three checks need only the command line and come before the program is read.
  // RefuseOverlappingFiles has to be first: it registers the files in files_, which
  // FindSpecialOutput and later PrepareMachine consult.
  if (std::optional<std::string> error = RefuseOverlappingFiles()) {
    return Fail(*error);
  }
  if (std::optional<std::string> error = files_.FindSpecialOutput()) {
    return Fail(*error);
  }
  if (std::optional<std::string> error = RefuseUnusedOutputs()) {
    return Fail(*error);
  }
  if (std::optional<std::string> error = PrepareMachine()) {
    return Fail(*error);
  }
  if (!options_.testFiles.empty()) {
    return RunTests();
  }
  if (options_.interactive) {
    MachineRun run(*base_, labels_);
    SetUpRun(run);
    const std::optional<uint16_t> entry = EntryAddress();
    if (entry) {
      if (std::optional<std::string> error = Enter(run, *entry)) {
        return Fail(*error);
      }
    }
    return Debugger(run, labels_, options_.steps, input_, output_).Run();
  }
  return RunOnce();
}

// Nothing is read or written while an output is the same file as an input
// or as the other output.
std::optional<std::string> Simulator::RefuseOverlappingFiles() {
  files_.Reads(options_.program, "program");
  if (!options_.stateIn.empty()) {
    files_.Reads(options_.stateIn, "state file");
  }
  if (!options_.symbolsFile.empty()) {
    files_.Reads(options_.symbolsFile, "symbol file");
  }
  for (const SimOptions::FileLoad& load : options_.loads) {
    files_.Reads(load.file, "loaded file");
  }
  for (const std::string& file : options_.testFiles) {
    files_.Reads(file, "test file");
  }
  if (!options_.stateOut.empty()) {
    files_.Writes(options_.stateOut, "state file");
  }
  // A trace to standard output has no file name, so only a named trace file is registered as an
  // output.
  if (options_.trace && !options_.traceFile.empty()) {
    files_.Writes(options_.traceFile, "trace");
  }
  if (const std::optional<FileOverlap> overlap = files_.FindOverlap()) {
    return overlap->Message();
  }
  return std::nullopt;
}

// The outputs that describe the end of one run have nothing to describe
// when the test cases run, each on a machine of its own, or the prompt
// decides what runs.
std::optional<std::string> Simulator::RefuseUnusedOutputs() const {
  // A conflict needs both a mode and an option, and only the first option in this order is named:
  // --test with --state-out and --cycles reports --state-out.
  const char* mode = !options_.testFiles.empty() ? "--test"
                     : options_.interactive      ? "--interactive"
                                                 : nullptr;
  const char* option = !options_.stateOut.empty() ? "--state-out"
                       : options_.trace           ? "--trace"
                       : !options_.shows.empty()  ? "--show"
                       : options_.cycles          ? "--cycles"
                                                  : nullptr;
  if (mode == nullptr || option == nullptr) {
    return std::nullopt;
  }
  return std::string(option) + " reports a single run and does not apply to " + mode;
}

// Builds base_ in layers, each written over the one before: program, state file, --load files,
// --poke, --set and at last --key. The labels are settled before the state file, since every later
// step may read addresses by name.
std::optional<std::string> Simulator::PrepareMachine() {
  InputPlacement placement;
  placement.wordMode = options_.wordMode;
  if (options_.org) {
    // The program is read at this origin, so its labels do not exist yet; --org is evaluated by a
    // ValueReader without symbols.
    const ValueRead org = ValueReader().Read(*options_.org);
    if (!org.value) {
      return "--org " + *options_.org + ": " + org.error;
    }
    placement.org = org.value;
  }
  ProgramLoad load = LoadProgram(options_.program, options_.assemblerOptions, placement);
  // The messages are printed before the result is checked, so that warnings, and with -k the
  // errors, appear even when the assembly failed.
  for (const std::string& message : load.messages) {
    errors_ << ShowControls(message) << "\n";
  }
  if (!load.program) {
    return load.error;
  }
  // Include files are known only after assembly, so RefuseOverlappingFiles could not compare them.
  // No output has been created at this point, and a refusal leaves the file as it was.
  for (const std::string& include : load.includes) {
    if (const RunFile* written = FindWritten(files_.Outputs(), include)) {
      return ReadRefusal({include, "include file"}, *written);
    }
  }
  labels_ = std::move(load.program->labels);
  // Runs after labels_ has taken the program's own names, because it may replace them with those
  // of the symbol file.
  if (std::optional<std::string> error = ReadSymbols(load.program->assembled)) {
    return error;
  }
  programStart_ = load.program->image.start;
  programExecute_ = load.program->image.execute;
  if (std::optional<std::string> error = PlaceProgram(*base_, load.program->image)) {
    return options_.program + ": " + *error;
  }
  if (std::optional<std::string> error = ApplyStateFile()) {
    return error;
  }
  if (std::optional<std::string> error = ApplyLoads()) {
    return error;
  }
  if (std::optional<std::string> error = ApplySettings()) {
    return error;
  }
  return ReadRunSettings();
}

std::optional<std::string> Simulator::ApplyStateFile() {
  if (options_.stateIn.empty()) {
    return std::nullopt;
  }
  const InputRead input = ReadInputFile(options_.stateIn);
  if (!input.bytes) {
    return input.error;
  }
  // The text is read into a state of its own and replaces base_ only when the whole file was
  // accepted. Whether it set PC and which return address it held are kept apart for EntryAddress,
  // CallsEntry and Enter.
  StateRead read = ReadStateFile(*input.bytes, *base_, labels_.values);
  if (!read.state) {
    return FileLineMessage(options_.stateIn, read.errorLine, read.error);
  }
  *base_ = std::move(*read.state);
  pcGiven_ = read.setsPc;
  stateReturn_ = read.returnAddress;
  return std::nullopt;
}

std::optional<std::string> Simulator::ApplyLoads() {
  // Files are placed in command-line order, so where two overlap the later one's bytes stay.
  for (const SimOptions::FileLoad& load : options_.loads) {
    const std::string where = "--load " + load.file + "@" + load.address;
    const UserValue address = ReadAddress(where, load.address);
    if (!address.value) {
      return where + ": " + address.error;
    }
    const InputRead input = ReadInputFile(load.file);
    if (!input.bytes) {
      return input.error;
    }
    if (std::optional<std::string> error =
            PlaceBytes(*base_, *address.value, AsBytes(*input.bytes))) {
      return load.file + ": " + *error;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Simulator::ApplySettings() {
  // Pokes go through PlaceBytes, which also marks their addresses as loaded, so values read after
  // them see those marks.
  for (const std::string& text : options_.pokes) {
    Parsed<MemoryPoke> poke = ParsePoke(text, Values());
    if (!poke.value) {
      return "--poke: " + poke.error;
    }
    Warn("--poke " + text, poke.warning);
    if (std::optional<std::string> error =
            PlaceBytes(*base_, poke.value->address, poke.value->bytes)) {
      return "--poke " + text + ": " + *error;
    }
  }
  for (const std::string& text : options_.settings) {
    const Parsed<RegisterSetting> setting = ParseRegisterSetting(text, Values());
    if (!setting.value) {
      return "--set: " + setting.error;
    }
    Warn("--set " + text, setting.warning);
    WriteRegister(*base_, setting.value->name, setting.value->value);
    // Once true the flag stays true: a PC from the state file still counts when --set then changes
    // some other register.
    pcGiven_ = pcGiven_ || setting.value->name.kind == RegisterName::Pc;
  }
  return std::nullopt;
}

std::optional<std::string> Simulator::ReadRunSettings() {
  for (const std::string& text : options_.stubs) {
    Parsed<Stub> stub = ParseStub(text, Values());
    if (!stub.value) {
      return "--stub " + text + ": " + stub.error;
    }
    Warn("--stub " + text, stub.warning);
    stubs_.push_back(std::move(*stub.value));
  }
  for (const std::string& text : options_.breaks) {
    const UserValue address = ReadAddress("--break " + text, text);
    if (!address.value) {
      return "--break " + text + ": " + address.error;
    }
    breaks_.push_back(*address.value);
  }
  for (const std::string& text : options_.shows) {
    const UserRange range = Values().Range(text);
    if (!range.range) {
      return "--show " + text + ": " + range.error;
    }
    Warn("--show " + text, range.warning);
    shows_.push_back({range.range->first, range.range->last});
  }
  // The option parser refuses --call together with --start, so at most one is set. With neither,
  // `named` refers to the empty options_.start and entry_ stays empty.
  const std::optional<std::string>& named = options_.call ? options_.call : options_.start;
  if (named) {
    const char* option = options_.call ? "--call" : "--start";
    const std::string where = std::string(option) + " " + *named;
    const UserValue address = ReadAddress(where, *named);
    if (!address.value) {
      return where + ": " + address.error;
    }
    // entry_ serves --call and --start alike; code that must tell them apart, such as CallsEntry,
    // looks at options_ again.
    entry_ = address.value;
  }
  if (options_.port) {
    const UserValue port = Values().Value(*options_.port);
    if (!port.value) {
      return "--port " + *options_.port + ": " + port.error;
    }
    // The range is checked before the cast to eight bits, which would turn 256 into 0.
    if (*port.value > 0xFF) {
      return "--port needs a value from 0 to 255, not \"" + *options_.port + "\"";
    }
    inputs_.port = static_cast<uint8_t>(*port.value);
  }
  if (options_.key) {
    const UserValue key = Values().Value(*options_.key);
    if (!key.value) {
      return "--key " + *options_.key + ": " + key.error;
    }
    // The key is part of the machine state, so test cases get it by copying base_. The port is
    // kept in inputs_ instead and reaches each run through SetUpRun.
    base_->ky = *key.value;
  }
  return std::nullopt;
}

// --symbols names a program read from a loader file or a raw binary; a
// source program has its own names.
std::optional<std::string> Simulator::ReadSymbols(bool assembled) {
  if (options_.symbolsFile.empty()) {
    return std::nullopt;
  }
  // Tested before the symbol file is opened, so for a source program this is the error given even
  // if the file cannot be read.
  if (assembled) {
    return "--symbols " + options_.symbolsFile +
           ": the program is assembler source, which names its own symbols";
  }
  const InputRead input = ReadInputFile(options_.symbolsFile);
  if (!input.bytes) {
    return input.error;
  }
  const SymbolFileReading reading = ReadSymbolFile(*input.bytes);
  // A failedLine of 0 means the whole file was read.
  if (reading.failedLine != 0) {
    return FileLineMessage(options_.symbolsFile, reading.failedLine, reading.reason);
  }
  labels_ = LabelsOfSymbolFile(reading.file);
  return std::nullopt;
}

// Made on demand from the current labels_ and loaded marks, so the result depends on how far
// PrepareMachine has come: ReadSymbols must have run before names from a symbol file resolve.
UserValues Simulator::Values() const {
  return UserValues(labels_, base_->loaded);
}

// Prints the warning itself and leaves the error to the caller, which knows how to word it.
UserValue Simulator::ReadAddress(std::string_view where, std::string_view text) {
  UserValue address = Values().Address(text);
  Warn(where, address.warning);
  return address;
}

void Simulator::Warn(std::string_view where, const std::string& warning) {
  if (!warning.empty()) {
    errors_ << "hd61700sim: warning: " << where << ": " << ShowControls(warning) << "\n";
  }
}

void Simulator::SetUpRun(MachineRun& run) const {
  for (const Stub& stub : stubs_) {
    run.AddStub(stub);
  }
  for (const uint16_t address : breaks_) {
    run.AddBreak(address);
  }
  // Replaces all peripheral inputs at once, so a test case must set its own port after SetUpRun,
  // not before.
  run.Peripherals() = inputs_;
}

// --call, --start, a PC set by --set or the state file, the execute
// address, the program's first address: the first of these given.
std::optional<uint16_t> Simulator::EntryAddress() const {
  if (entry_) {
    return entry_;
  }
  if (pcGiven_) {
    // base_->pc holds the PC written last: --set runs after the state file and so overrides it.
    return base_->pc;
  }
  return programExecute_ ? programExecute_ : programStart_;
}

// A call (--call, or the program's own entry) pushes the return address
// that ends the run; --start and a PC the state file or --set gave only
// set PC, so that a run goes on from a state exactly as it was.
bool Simulator::CallsEntry() const {
  // With only --set PC=&H7000 the run starts at &H7000 without pushing anything. Adding --call
  // makes it a call again, because --call is tested first.
  return options_.call.has_value() || (!options_.start && !pcGiven_);
}

std::optional<std::string> Simulator::Enter(MachineRun& run, uint16_t entry) const {
  if (CallsEntry()) {
    return run.PrepareCall(entry);
  }
  run.State().pc = entry;
  // A resumed run keeps the return address saved with its state, so the routine's return can still
  // end it. --start begins afresh and ignores that address.
  if (stateReturn_ && !options_.start) {
    run.Core().ReturnAt(*stateReturn_);  // the state's call goes on
  }
  return std::nullopt;
}

int Simulator::RunOnce() {
  // PrepareMachine has set programStart_, so there is at least that address to fall back on and
  // *entry below is valid.
  const std::optional<uint16_t> entry = EntryAddress();
  // Both outputs are open before the run and take their names only when
  // both are complete: a run that fails on the way replaces neither.
  TextFile traceFile;
  if (options_.trace && !options_.traceFile.empty() && !traceFile.Create(options_.traceFile)) {
    return Fail(options_.traceFile + ": cannot be created");
  }
  TextFile stateFile;
  if (!options_.stateOut.empty() && !stateFile.Create(options_.stateOut)) {
    return Fail(options_.stateOut + ": cannot be created");
  }
  MachineRun run(*base_, labels_);
  SetUpRun(run);
  if (std::optional<std::string> error = Enter(run, *entry)) {
    return Fail(*error);
  }

  // A trace line compares the machine before and after a step, so the first callback copies the
  // state and the second formats the difference. The copy is allocated only when tracing. The
  // callbacks capture locals by reference, which is sound because run.Run is called within this
  // function.
  std::unique_ptr<MachineState> before;
  StepObserver observer;
  if (options_.trace) {
    before = std::make_unique<MachineState>();
    observer.before = [&](const MachineState& state) { *before = state; };
    observer.after = [&](const MachineState& state, const RecordedStep& recorded) {
      const std::string line = FormatTraceLine(*before, state, recorded.changes, labels_);
      // The trace file is open only when --trace named one; otherwise the lines go to standard
      // output, ahead of the report.
      if (traceFile.IsOpen()) {
        traceFile.WriteBytes(line);
      } else {
        output_ << line;
      }
    };
  }
  const RunOutcome result = run.Run(options_.steps, options_.trace ? &observer : nullptr);
  // The report is printed before the files are completed, so the result of the run is shown even
  // when an output then fails.
  Report(run, result);
  if (stateFile.IsOpen()) {
    // The return address is saved with the state so that a later --state-in can go on with the
    // same call through Enter.
    stateFile.WriteBytes(FormatStateFile(
        run.State(), StateRanges(run.State(), *base_, shows_),
        {run.Steps(), run.Cycles(), StopWord(result.stop), run.Core().ReturnAddress()}));
  }
  // A failed output decides the exit status: the run then ends with BadInput, whatever its stop
  // reason was.
  if (std::optional<std::string> error =
          CloseOutputs({{&traceFile, options_.traceFile}, {&stateFile, options_.stateOut}})) {
    return Fail(*error);
  }
  const int status = ExitStatusOf(result.stop);
  // The report already holds the message; it is repeated on the error stream only for a stop that
  // gives a failing status.
  if (status != ExitStatus::AsAsked) {
    errors_ << "hd61700sim: " << result.message << "\n";
  }
  return status;
}

void Simulator::Report(const MachineRun& run, const RunOutcome& result) {
  std::string text = std::string("stop: ") + std::string(StopWord(result.stop)) + ": " +
                     result.message + "\n" + FormatRegisters(run.State());
  // The cast matches %llu on platforms where uint64_t is a different type from unsigned long long.
  text += Format("steps %llu\n", static_cast<unsigned long long>(run.Steps()));
  if (options_.cycles) {
    text += Format("cycles %llu\n", static_cast<unsigned long long>(run.Cycles()));
  }
  for (const MemoryRange& range : shows_) {
    text += FormatMemoryDump(run.State(), range.first, range.last);
  }
  output_ << text;
}

int Simulator::RunTests() {
  struct LoadedTests {
    std::string file;
    std::vector<TestCase> cases;
  };
  // All files are read before the first case runs, so an error in the last file ends the command
  // without any case having run.
  std::vector<LoadedTests> files;
  for (const std::string& file : options_.testFiles) {
    const InputRead input = ReadInputFile(file);
    if (!input.bytes) {
      return Fail(input.error);
    }
    const std::optional<std::string>& text = input.bytes;
    TestFileRead read = ReadTestFile(*text, Values());
    if (!read.error.empty()) {
      return Fail(FileLineMessage(file, read.errorLine, read.error));
    }
    for (const TestFileWarning& warning : read.warnings) {
      errors_ << "hd61700sim: warning: "
              << ShowControls(FileLineMessage(file, warning.line, warning.text)) << "\n";
    }
    files.push_back({file, std::move(read.cases)});
  }
  size_t passed = 0;
  size_t failed = 0;
  for (const LoadedTests& loaded : files) {
    // A case counts once however many findings it has: three mismatches in one case add 1 to
    // `failed`.
    for (const TestCase& test : loaded.cases) {
      (RunTestCase(loaded.file, test) == 0 ? passed : failed) += 1;
    }
  }
  output_ << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? ExitStatus::AsAsked : ExitStatus::TestFailed;
}

// Runs one case and prints what did not come out as expected; returns the
// number of such findings.
int Simulator::RunTestCase(const std::string& file, const TestCase& test) {
  // The names come from the test file: they are printed as text, never
  // used as a format.
  auto fail = [&](size_t line, const std::string& text) {
    output_ << ShowControls(FileLineMessage(file, line, test.name + ": " + text)) << "\n";
  };
  std::optional<uint16_t> routine = test.routine;
  // A case without a routine of its own falls back on --call. An address from --start does not
  // serve, since a case must be called and return.
  if (!routine && options_.call) {
    routine = entry_;
  }
  if (!routine) {
    fail(test.line, "the case names no routine (\"call ADDR\")");
    return 1;
  }
  // Each case works on its own copy of base_, so what one routine writes is not seen by the next.
  auto state = std::make_unique<MachineState>(*base_);
  for (const MemoryPoke& poke : test.pokes) {
    static_cast<void>(PlaceBytes(*state, poke.address, poke.bytes));  // checked when read
  }
  // A key or port the case leaves out keeps the value from the command line or the state.
  state->ky = test.key.value_or(state->ky);
  for (const RegisterSetting& setting : test.settings) {
    WriteRegister(*state, setting.name, setting.value);
  }
  // The state is moved from here on and must not be used again; results are read from run.State().
  MachineRun run(std::move(*state), labels_);
  SetUpRun(run);
  for (const Stub& stub : test.stubs) {
    run.AddStub(stub);
  }
  run.Peripherals().port = test.port.value_or(run.Peripherals().port);
  if (std::optional<std::string> error = run.PrepareCall(*routine)) {
    // A callLine of 0 means the case has no call line, as when the routine comes from --call; the
    // case's first line is named then.
    fail(test.callLine != 0 ? test.callLine : test.line, *error);
    return 1;
  }
  const RunOutcome result = run.Run(test.stepLimit.value_or(options_.steps));
  // Expectations describe the machine after a return, so any other stop is reported as one finding
  // and they are not compared.
  if (result.stop != StopReason::Returned) {
    fail(test.callLine != 0 ? test.callLine : test.line,
         std::string("expected the routine to return, got stop ") +
             std::string(StopWord(result.stop)) + ": " + result.message);
    return 1;
  }
  int findings = 0;
  const MachineState& after = run.State();
  for (const Expectation& expected : test.expectations) {
    std::string mismatch;
    switch (expected.kind) {
      case Expectation::Register: {
        const uint16_t actual = ReadRegister(after, expected.name);
        // The width goes to %0*X: a register with a limit up to &HFF shows 10 as &H0A, a wider one
        // as &H000A.
        const int digits = RegisterLimit(expected.name) > 0xFF ? 4 : 2;
        if (actual != expected.value) {
          mismatch = Format("%s expected &H%0*X, got &H%0*X",
                            std::string(RegisterText(expected.name)).c_str(), digits,
                            expected.value, digits, actual);
        }
        break;
      }
      case Expectation::Flag: {
        // Only C is stored in its positive sense.
        const bool stored = (after.f & expected.flagMask) != 0;
        // For the flags other than C a clear bit means the flag is set: with the NotZero bit at 0,
        // stored is false and Z counts as 1.
        const bool actual = expected.flagMask == FlagBit::Carry ? stored : !stored;
        if (actual != expected.flagSet) {
          const char* name = expected.flagMask == FlagBit::Carry        ? "C"
                             : expected.flagMask == FlagBit::NotZero    ? "Z"
                             : expected.flagMask == FlagBit::LowNotZero ? "LZ"
                                                                        : "UZ";
          mismatch = Format("flag %s expected %d, got %d (F=&H%02X)", name, expected.flagSet,
                            actual, after.f);
        }
        break;
      }
      case Expectation::Memory: {
        std::string want;
        std::string got;
        // Both sides are collected as hex text, so the message can show the full runs: bytes &H10
        // &H20 against &H10 &H21 give "1020" and "1021".
        for (size_t i = 0; i < expected.bytes.size(); ++i) {
          AppendHex(want, expected.bytes[i], 2);
          AppendHex(got, after.memory[expected.address + i], 2);
        }
        if (want != got) {
          mismatch = Format("memory at &H%04X expected %s, got %s", expected.address, want.c_str(),
                            got.c_str());
        }
        break;
      }
      case Expectation::MaxCycles:
      case Expectation::MaxSteps: {
        const bool cycles = expected.kind == Expectation::MaxCycles;
        const uint64_t actual = cycles ? run.Cycles() : run.Steps();
        // The bound is inclusive: with a bound of 100, 100 steps pass and 101 fail.
        if (actual > expected.bound) {
          mismatch = Format("%s expected at most %llu, got %llu", cycles ? "cycles" : "steps",
                            static_cast<unsigned long long>(expected.bound),
                            static_cast<unsigned long long>(actual));
        }
        break;
      }
    }
    // An empty mismatch means the expectation was met. The loop goes on after a finding, so one
    // run reports every expectation that failed.
    if (!mismatch.empty()) {
      fail(expected.line, mismatch);
      ++findings;
    }
  }
  return findings;
}

}  // namespace hd61700::sim
