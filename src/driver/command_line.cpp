#include "driver/command_line.h"

#include <sstream>
#include <string>

#include "driver/assembler.h"
#include "driver/banner.h"
#include "driver/diagnostics.h"
#include "driver/options.h"

namespace hd61700 {

namespace {

void PrintBanner(std::ostream& console) {
  console << kBannerName << kBannerRevision << "\n";
}

// The classic message of a bad command line, for tools, and where to look.
void DiagnoseCommandLine(const std::string& messages, std::ostream& diagnostics) {
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);) {
    diagnostics << FormatDiagnostic(kProgramName, 0, Severity::Error, line);
  }
  diagnostics << "Try '" << kProgramName << " --help' for more information.\n";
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
    DiagnoseCommandLine(messages.str(), diagnostics);
    return 1;
  }
  if (options->Action == Request::ShowUsage) {
    console << UsageText();
    return 0;
  }
  if (options->Action == Request::ShowVersion) {
    return 0;
  }
  Assembler assembler(*options, console, diagnostics);
  return assembler.RunAssembly();
}

}  // namespace hd61700
