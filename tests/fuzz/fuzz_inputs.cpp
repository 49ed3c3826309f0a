/*
 * Turns raw fuzz bytes into runs of the assembler, the bitmap reader, the simulator and its file
 * readers, and checks rules that hold for whatever the input says. An entry function builds its
 * files or text, calls the code under test and passes the result through checks that return a
 * fault's description or an empty string. Refused input is no fault so long as the refusal is
 * consistent. Whole runs work on files with relative names, so a ScratchWorkingDirectory must
 * exist from before the files are written until the outcome is checked. What a reader accepts is,
 * where a writer exists, written out and read again.
 */
#include "fuzz_inputs.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "asm/assembler.h"
#include "common/address_space.h"
#include "common/text_util.h"
#include "incbin/bitmap.h"
#include "loader/loader_formats.h"
#include "loader/symbol_file.h"
#include "simtool/simulator.h"
#include "simtool/state_file.h"
#include "simtool/test_file.h"

namespace hd61700 {
namespace {

// The command-line settings a whole-run input can pick, covering every
// dialect, loader format and listing layout, both starting levels, word
// mode, the relocation list, a given program name and predefined symbols.
struct OptionSet {
  Dialect dialect;
  uint8_t level;
  OutputFormat format;
  bool relocationList;
  bool wordMode;
  bool tabListing;
  std::string_view programName;  // empty: derived from the source name
  std::string_view definedName;  // empty: no predefined symbol
  std::string_view definedValue;
};

// Byte 0 of the input modulo the eight rows picks one: 13 picks row 5, with the name FUZZPROG and
// X predefined. Reordering or adding rows changes which settings the saved inputs run with. The
// value of N is itself a name, so a predefined symbol with a value that is no number is tried too.
constexpr OptionSet kOptionSets[] = {
    {Dialect::Ai, 1, OutputFormat::FormatBas, false, false, false, "", "", ""},
    {Dialect::Kc, 1, OutputFormat::FormatPbf, false, false, true, "", "", ""},
    {Dialect::Eu, 0, OutputFormat::FormatQl, false, false, false, "", "", ""},
    {Dialect::Ai, 1, OutputFormat::FormatPas, true, false, false, "", "", ""},
    {Dialect::Ai, 1, OutputFormat::FormatBas, false, true, false, "", "", ""},
    {Dialect::Ai, 0, OutputFormat::FormatBas, true, false, true, "FUZZPROG", "X", "&H10"},
    {Dialect::Kc, 1, OutputFormat::FormatQl, false, false, false, "", "N", "COUNT"},
    {Dialect::Eu, 1, OutputFormat::FormatPbf, true, false, true, "LONGPROGNAME", "", ""},
};

// Every loader format is written by some option set.
constexpr bool CoversEveryLoaderFormat() {
  for (const LoaderFormat& format : kLoaderFormats) {
    if (std::none_of(std::begin(kOptionSets), std::end(kOptionSets),
                     [&](const OptionSet& set) { return set.format == format.format; })) {
      return false;
    }
  }
  return true;
}
// Checked at compile time: a format added to kLoaderFormats stops the build until a row uses it.
static_assert(CoversEveryLoaderFormat());

// The stem shared by the source, the listing and the loader file, which is how CheckRunOutcome
// finds what a run wrote.
constexpr std::string_view kSourceName = "fuzz";
// The last console line of a complete run. An error report may echo a source
// line holding these words, but never ends with them.
constexpr std::string_view kCompletion = "\nASSEMBLY COMPLETE, NO ERRORS FOUND\n";

Options MakeOptions(const OptionSet& set) {
  Options options;
  options.SourceName = std::string(kSourceName) + ".asm";
  options.DefaultDialect = set.dialect;
  options.DefaultLevel = set.level;
  options.Format = set.format;
  options.RelocationList = set.relocationList;
  options.WordMode = set.wordMode;
  options.TabListing = set.tabListing;
  options.ProgramNameGiven = !set.programName.empty();
  options.ProgramName = std::string(set.programName);
  if (!set.definedName.empty()) {
    options.Definitions.push_back({std::string(set.definedName), std::string(set.definedValue)});
  }
  return options;
}

// The source, the include file and the binary file; missing parts are empty.
std::array<std::string_view, 3> SplitParts(std::string_view text) {
  std::array<std::string_view, 3> parts{};
  size_t part = 0;
  // Splits at most twice, so a third separator stays in the binary part. Without any, the whole
  // text is the source: the break leaves `part` at the slot that takes the rest. For example "A",
  // a separator and "B" give "A", "B" and an empty part.
  for (; part + 1 < parts.size(); ++part) {
    const size_t end = text.find(kPartSeparator);
    if (end == std::string_view::npos) {
      break;
    }
    parts[part] = text.substr(0, end);
    text.remove_prefix(end + kPartSeparator.size());
  }
  parts[part] = text;
  return parts;
}

// A fresh directory of this process for one input, the working directory
// while it exists. Each input starts without the files of the one before.
class ScratchWorkingDirectory {
 public:
  ScratchWorkingDirectory() {
    std::error_code error;
    // The process number keeps fuzzers that run side by side out of each other's files.
    path_ = std::filesystem::temp_directory_path(error) /
            ("hd61700_fuzz_" + std::to_string(::getpid()));
    previous_ = std::filesystem::current_path(error);
    // A killed run may have left its directory behind. It has to go first, since create_directory
    // returns false for one that exists and the object would then not be ready.
    std::filesystem::remove_all(path_, error);
    if (std::filesystem::create_directory(path_, error)) {
      std::filesystem::current_path(path_, error);
      // Each of these calls sets `error` anew, so it tells here only whether the change of
      // directory worked.
      ready_ = !error;
    }
  }
  // A copy's destructor would remove the directory while the first object still uses it.
  ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
  ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;
  ~ScratchWorkingDirectory() {
    std::error_code error;
    // The process leaves the directory before it is removed, or it would be left with a working
    // directory that no longer exists. The error codes keep both calls from throwing file system
    // errors out of the destructor.
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
  }

  bool Ready() const { return ready_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool ready_ = false;
};

// Creates the file even for empty contents, so a part missing from the input is an empty file, not
// an absent one. An older file of that name is replaced.
bool WriteFile(const std::string& name, std::string_view contents) {
  std::ofstream file(name, std::ios::binary);
  file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return static_cast<bool>(file);
}

// What every run must show: a message, an exit status the process can
// report, the completion message last exactly when the status is 0, a listing
// after a complete run and no loader file after a failed one.
std::string CheckRunOutcome(int status, const std::string& console, const OptionSet& set) {
  const std::string loaderName =
      std::string(kSourceName) + std::string(LoaderExtension(set.format));
  const bool complete = console.ends_with(kCompletion);
  if (console.empty()) {
    return "the run printed nothing";
  }
  // A process reports only the low eight bits of its status, so 256 would look like success.
  if (status < 0 || status > 255) {
    return "exit status " + std::to_string(status) + " cannot be reported by a process";
  }
  // Catches both directions: a failure that claims completion and a success that does not.
  if (complete != (status == 0)) {
    return "exit status " + std::to_string(status) +
           (complete ? " after the completion message" : " without the completion message");
  }
  if (status == 0 && !std::filesystem::is_regular_file(std::string(kSourceName) + ".lst")) {
    return "no listing after a complete run";
  }
  // Only the loader file of the chosen format is looked for, and a listing may remain after a
  // failure.
  if (status != 0 && std::filesystem::exists(loaderName)) {
    return "a loader file after a failed run";
  }
  return {};
}

// Closes a file opened by fmemopen or tmpfile.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

OwnedFile OpenAsFile(std::span<const uint8_t> bytes) {
  OwnedFile file(std::tmpfile());
  // An empty input passes, as zero bytes written equal its size, and gives an empty file. The
  // temporary file vanishes when the owner closes it.
  if (file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()) {
    // Puts the reader at the first byte; C also demands a repositioning between writing and
    // reading on one stream.
    std::rewind(file.get());
    return file;
  }
  return nullptr;
}

// A caller that overlooked the error must find nothing to use, so a failed load has to leave both
// the count and the data empty.
std::string CheckFailedLoad(const BinaryInclude& load, std::string_view what) {
  if (load.error != ErrorCode::Ok && (load.count != 0 || !load.data.empty())) {
    return std::string(what) + ": bytes from a failed load";
  }
  return {};
}

// The picture measured at `count` bytes must fit exactly below the top of the
// address space and no higher.
std::string CheckAddressRoom(std::FILE* file, uint32_t count) {
  // `count` must not exceed kAddressSpace, or the unsigned subtraction wraps; LoadBitmapFuzzInput
  // checks that first. With 100 bytes, kAddressSpace - 100 must be accepted and kAddressSpace - 99
  // refused.
  if (LoadBitmap(file, kAddressSpace - count, Pass::First).error != ErrorCode::Ok) {
    return "refused at the highest location counter it fits at";
  }
  if (LoadBitmap(file, kAddressSpace - count + 1, Pass::First).error !=
      ErrorCode::AssembleAddressOverflow) {
    return "not refused one byte above the highest location counter it fits at";
  }
  return {};
}

}  // namespace

std::string AssembleFuzzInput(std::span<const uint8_t> input) {
  if (input.empty()) {
    return {};
  }
  const OptionSet& set = kOptionSets[input[0] % std::size(kOptionSets)];
  const std::array<std::string_view, 3> parts = SplitParts(
      std::string_view(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1));
  // Lives until the function returns, so CheckRunOutcome still finds the listing and the loader
  // file in the working directory.
  const ScratchWorkingDirectory directory;
  // The third part is saved under two names, so one input can reach both the plain binary and the
  // bitmap include.
  if (!directory.Ready() || !WriteFile(std::string(kSourceName) + ".asm", parts[0]) ||
      !WriteFile("inc.asm", parts[1]) || !WriteFile("data.bin", parts[2]) ||
      !WriteFile("pic.bmp", parts[2])) {
    return "the input files could not be written";
  }
  std::ostringstream console;
  // The assembler is a temporary, gone before the outcome is checked.
  const int status = Assembler(MakeOptions(set), console).RunAssembly();
  return CheckRunOutcome(status, console.str(), set);
}

std::string LoadBitmapFuzzInput(std::span<const uint8_t> input) {
  const OwnedFile file = OpenAsFile(input);
  if (!file) {
    return "the input could not be opened as a file";
  }
  // The passes share one open file and nothing here rewinds it between them, so a load must not
  // depend on where the one before stopped.
  const BinaryInclude measured = LoadBitmap(file.get(), 0, Pass::First);
  const BinaryInclude converted = LoadBitmap(file.get(), 0, Pass::Second);
  for (const std::string& fault :
       {CheckFailedLoad(measured, "first pass"), CheckFailedLoad(converted, "second pass")}) {
    if (!fault.empty()) {
      return fault;
    }
  }
  // Both passes must refuse a file for the same reason. There is no size to check after that.
  if (measured.error != ErrorCode::Ok) {
    return converted.error == measured.error ? std::string()
                                             : "the second pass differs on a bad header";
  }
  if (measured.count > kAddressSpace) {
    return "a picture of " + std::to_string(measured.count) + " bytes";
  }
  // The second pass may fail where the first succeeded; that is no fault. If it succeeds, it must
  // deliver just the bytes the first pass counted, since addresses given out in between rest on
  // that count.
  if (converted.error == ErrorCode::Ok &&
      (converted.count != measured.count || converted.data.size() != converted.count)) {
    return "the second pass converts another size than the first measures";
  }
  return CheckAddressRoom(file.get(), measured.count);
}

namespace {

size_t LineCount(std::string_view text) {
  // The text after the last LF counts as a line even when empty: "a\n" has two lines and an empty
  // text one. An error at the very end thus still has a valid number.
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// The lines of a test file, which end at LF, CR LF or a CR alone.
size_t TextLineCount(std::string_view text) {
  // Starting at 1 gives one more than the lines taken: "a\nb" yields 3. That leaves a number for
  // an error found at the end of the text.
  size_t lines = 1;
  while (!text.empty()) {
    // Removes the line from the front of `text`, which is what ends the loop.
    TakeLine(text);
    ++lines;
  }
  return lines;
}

std::string_view AsText(std::span<const uint8_t> input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

}  // namespace

std::string ReadStateFuzzInput(std::span<const uint8_t> input) {
  const std::string_view text = AsText(input);
  // Both reads begin from a default state, so a register the text leaves out cannot cause a
  // difference.
  const sim::StateRead read = sim::ReadStateFile(text, sim::MachineState());
  if (!read.state) {
    // Line numbers count from 1, so 0 would mean that no line was named.
    if (read.error.empty() || read.errorLine == 0 || read.errorLine > LineCount(text)) {
      return "a refused state names no line of the text: " + read.error;
    }
    return "";
  }
  const std::string written = sim::FormatStateFile(*read.state, {}, {0, 0, "returned"});
  const sim::StateRead again = sim::ReadStateFile(written, sim::MachineState());
  if (!again.state) {
    return "a written state is refused: " + again.error;
  }
  const sim::MachineState& first = *read.state;
  const sim::MachineState& second = *again.state;
  // Compares the registers only; differing memory would not be reported here.
  if (first.r != second.r || first.sir != second.sir || first.pc != second.pc ||
      first.ix != second.ix || first.iy != second.iy || first.iz != second.iz ||
      first.us != second.us || first.ss != second.ss || first.ky != second.ky ||
      first.pe != second.pe || first.pd != second.pd || first.ib != second.ib ||
      first.ua != second.ua || first.ia != second.ia || first.ie != second.ie ||
      first.tm != second.tm || first.f != second.f) {
    return "a written state reads back to other registers";
  }
  return "";
}

namespace {

// The names of a program whose MAIN is at &H7000.
sim::Labels LabelsWithMain() {
  // MAIN is entered twice, as a symbol to look up by name and in the map from address to name.
  SymbolList symbols;
  static_cast<void>(symbols.InsertSymbol("MAIN", 0x7000, SymbolType::Address));
  return {ValueReader(std::move(symbols)), {{0x7000, "MAIN"}}};
}

}  // namespace

std::string ReadTestFileFuzzInput(std::span<const uint8_t> input) {
  const std::string_view text = AsText(input);
  const sim::Labels labels = LabelsWithMain();
  // No address is marked as loaded.
  const std::bitset<sim::kMemorySize> loaded;
  const sim::TestFileRead read = sim::ReadTestFile(text, sim::UserValues(labels, loaded));
  const size_t lines = TextLineCount(text);
  if (!read.error.empty()) {
    return read.errorLine == 0 || read.errorLine > lines
               ? "a refused test file names no line of the text: " + read.error
               : "";
  }
  for (const sim::TestCase& test : read.cases) {
    // A callLine of 0 passes, for a case without one, while `line` must be at least 1.
    if (test.line == 0 || test.line > lines || test.callLine > lines) {
      return "a case names no line of the text";
    }
    for (const sim::Expectation& expected : test.expectations) {
      // An expectation may share the line of its case, so only a smaller number is wrong.
      if (expected.line < test.line || expected.line > lines) {
        return "an expectation names a line outside its case";
      }
    }
  }
  return "";
}

namespace {

// A routine that returns, one that calls it and writes to the display and
// the port, and one that never returns.
constexpr std::string_view kTestedProgram =
    "        ORG &H7000\n"
    "MAIN:   LD $1,&H41\n"
    "        CAL SUB\n"
    "        STL $1\n"
    "        PST PD,$1\n"
    "        RTN\n"
    "SUB:    AD $1,1\n"
    "        RTN\n"
    "LOOP:   STLM $1,4\n"
    "        JR LOOP\n";
constexpr std::string_view kTestFileName = "case%s%n%x%%.test";
// Also the default limit for cases that set none, so with kMostCases a run takes at most 64 times
// 100,000, or 6.4 million, steps.
constexpr uint64_t kLongestCase = 100'000;
constexpr size_t kMostCases = 64;

// Whether every case of the text is short enough for a fuzzer's run.
bool RunsBriefly(std::string_view text, const sim::Labels& labels) {
  const std::bitset<sim::kMemorySize> loaded;
  const sim::TestFileRead read = sim::ReadTestFile(text, sim::UserValues(labels, loaded));
  // A case without its own limit counts as 0 and passes, because RunTestFileFuzzInput's default
  // bounds it. The read's error is not looked at: a text refused here still goes on to the
  // simulator if its cases are brief.
  return read.cases.size() <= kMostCases &&
         std::all_of(read.cases.begin(), read.cases.end(), [](const sim::TestCase& test) {
           return test.stepLimit.value_or(0) <= kLongestCase;
         });
}

std::string CheckTestRunOutcome(int status, const std::string& output) {
  if (status != sim::ExitStatus::AsAsked && status != sim::ExitStatus::TestFailed &&
      status != sim::ExitStatus::BadInput) {
    return "a test run ended with status " + std::to_string(status);
  }
  if (status == sim::ExitStatus::BadInput) {
    // Results go to the output only once the file was accepted, so a refusal must leave it empty.
    return output.empty() ? "" : "a refused test file printed results";
  }
  // The search starts before the final newline, or it would find that one and give an empty last
  // line. In "x\n2 passed, 0 failed\n", 21 characters long, it starts at 19, finds the newline at
  // 1 and takes the tally from 2. Outputs under two characters start at 0, so the subtraction
  // cannot wrap; without an earlier newline the whole output is the tally.
  const size_t lastLine = output.rfind('\n', output.size() < 2 ? 0 : output.size() - 2);
  const std::string tally = output.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
  if (tally.find(" passed, ") == std::string::npos || !tally.ends_with(" failed\n")) {
    return "a test run's last line is no tally: " + tally;
  }
  if (output.find(std::string(kTestFileName) + ":") == std::string::npos &&
      status == sim::ExitStatus::TestFailed) {
    return "a failing case is reported without the test file's name as it is";
  }
  return "";
}

}  // namespace

std::string RunTestFileFuzzInput(std::span<const uint8_t> input) {
  const std::string_view text = AsText(input);
  const ScratchWorkingDirectory directory;
  if (!directory.Ready() || !WriteFile("prog.asm", kTestedProgram) ||
      !WriteFile(std::string(kTestFileName), text)) {
    return "the input files could not be written";
  }
  if (!RunsBriefly(text, LabelsWithMain())) {
    return "";
  }
  sim::SimOptions options;
  options.program = "prog.asm";
  options.steps = kLongestCase;
  options.testFiles.emplace_back(kTestFileName);
  // The simulator gets an empty input stream, so a run cannot wait for a keyboard.
  std::istringstream none;
  std::ostringstream output;
  std::ostringstream errors;
  const int status = sim::Simulator(options, none, output, errors).Run();
  return CheckTestRunOutcome(status, output.str());
}

std::string ReadSymbolFileFuzzInput(std::span<const uint8_t> input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const SymbolFileReading reading = ReadSymbolFile(text);
  // A line of 0 stands for success and must come with an empty reason; a refusal needs both.
  if ((reading.failedLine == 0) != reading.reason.empty()) {
    return "a refusal without its line and reason";
  }
  if (reading.failedLine != 0) {
    return {};
  }
  // What was read, written again, reads back the same.
  const SymbolFileReading again = ReadSymbolFile(FormatSymbolFile(reading.file, "fuzz"));
  if (again.failedLine != 0) {
    return "the written file is refused at line " + std::to_string(again.failedLine) + ": " +
           again.reason;
  }
  return again.file == reading.file ? std::string() : "the written file reads back differently";
}

int AbortOnFault(const std::string& fault) {
  if (!fault.empty()) {
    // The text goes through %s because a fault can quote input that holds percent signs.
    std::fprintf(stderr, "fuzz fault: %s\n", fault.c_str());
    std::abort();
  }
  // Zero is the value libFuzzer expects from a target that handled its input.
  return 0;
}

}  // namespace hd61700
