/*
 * Turns the arguments into one of three outcomes: an error with the usage, the help or version
 * text, or a disassembler run whose exit status is passed on.
 */
#include "disasm/disassembler_command_line.h"

#include "common/version.h"
#include "disasm/disassembler.h"
#include "disasm/disassembler_options.h"

namespace hd61700 {

int RunDisassemblerCommandLine(std::span<const std::string_view> arguments, std::ostream& output,
                               std::ostream& errors) {
  const ParsedArguments parsed = ParseDisassemblerArguments(arguments);
  if (!parsed.options) {
    errors << "hd61700dis: " << parsed.error << "\n" << DisassemblerUsage();
    return 1;
  }
  if (parsed.options->help || parsed.options->version) {
    // Help wins when both are given; the parser accepts either one without an input file.
    if (parsed.options->help) {
      output << DisassemblerUsage();
    } else {
      output << "hd61700dis " << kRevision << "\n";
    }
    // A write that fails (a full disk, a closed pipe) fails the run.
    if (!output.flush()) {
      errors << "hd61700dis: cannot write the standard output\n";
      return 1;
    }
    return 0;
  }
  Disassembler disassembler(*parsed.options, output, errors);
  return disassembler.Run();
}

}  // namespace hd61700
