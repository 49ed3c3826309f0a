/*
 * Turns the arguments into one exit status. Options that fail to parse print the error and the
 * usage on the error stream, a help or version request is answered at once, and anything else
 * becomes a single Simulator run.
 */
#include "simtool/simulator_command_line.h"

#include "common/version.h"
#include "simtool/sim_options.h"
#include "simtool/simulator.h"

namespace hd61700::sim {

int RunSimulatorCommandLine(std::span<const std::string_view> arguments, std::istream& input,
                            std::ostream& output, std::ostream& errors) {
  ParsedSimOptions parsed = ParseSimOptions(arguments);
  if (!parsed.options) {
    errors << "hd61700sim: " << parsed.error << "\n" << SimUsage();
    return ExitStatus::BadInput;
  }
  // Help wins over version when both are given.
  if (parsed.options->help || parsed.options->version) {
    if (parsed.options->help) {
      output << SimUsage();
    } else {
      output << "hd61700sim " << kRevision << "\n";
    }
    // A write that fails (a full disk, a closed pipe) fails the run.
    if (!output.flush()) {
      errors << "hd61700sim: cannot write the standard output\n";
      return ExitStatus::BadInput;
    }
    return 0;
  }
  Simulator simulator(std::move(*parsed.options), input, output, errors);
  return simulator.Run();
}

}  // namespace hd61700::sim
