#include "asm/command_line.h"

#include <sstream>
#include <string>

#include "asm/assembler.h"
#include "asm/assembler_option_table.h"
#include "asm/banner.h"
#include "asm/diagnostics.h"
#include "asm/options.h"

namespace hd61700 {

namespace {

void PrintBanner(std::ostream& console) {
  console << kBannerName << kBannerRevision << "\n";
}

// The classic message of a bad command line, for tools, and where to look.
// A command line the classic reading refused as a whole ("Invalid
// Parameters.") is named by the option it does not know.
void DiagnoseCommandLine(const std::string& messages, std::span<const std::string_view> arguments,
                         std::ostream& diagnostics) {
  std::istringstream lines(messages);
  const std::optional<std::string> unknown = FirstUnknownOption(arguments);
  for (std::string line; std::getline(lines, line);) {
    if (line == "Invalid Parameters." && unknown) {
      line = cli::UnknownOptionText(kAssemblerOptions, *unknown);
    }
    diagnostics << FormatDiagnostic({kProgramName}, Severity::Error, line);
  }
  diagnostics << "Try '" << kProgramName << " --help' for more information.\n";
}

// --help and --version only print; a write that fails (a full disk, a
// closed pipe) fails the run.
int FinishPrinting(std::ostream& console, std::ostream& diagnostics) {
  console.flush();
  if (console) {
    return 0;
  }
  diagnostics << FormatDiagnostic({kProgramName}, Severity::Error,
                                  "cannot write the standard output");
  return 1;
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments, std::ostream& console,
                   std::ostream& diagnostics) {
  // The banner comes first, but -q, read with the rest, may drop it.
  std::ostringstream messages;
  const std::optional<Options> options = ParseCommandLine(arguments, messages);
  if (!options || !options->Quiet || options->Action != Request::Assemble) {
    PrintBanner(console);
  }
  if (!options) {
    console << messages.str();
    DiagnoseCommandLine(messages.str(), arguments, diagnostics);
    return 1;
  }
  if (options->Action == Request::ShowUsage) {
    console << UsageText();
    return FinishPrinting(console, diagnostics);
  }
  if (options->Action == Request::ShowVersion) {
    return FinishPrinting(console, diagnostics);
  }
  Assembler assembler(*options, console, diagnostics);
  return assembler.RunAssembly();
}

}  // namespace hd61700
