/*
 * Runs the disassembler from the command line: bad arguments end with the usage on the error
 * stream and status 1, help and version print and return 0, and otherwise the result of Run
 * becomes the exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "common/version.h"
#include "disasm/disassembler.h"
#include "disasm/disassembler_options.h"

int main(int argc, char** argv) {
  // Skips the program name, but with argc 0 there is none and the list stays empty.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const hd61700::ParsedArguments parsed = hd61700::ParseDisassemblerArguments(arguments);
  if (!parsed.options) {
    std::cerr << "hd61700dis: " << parsed.error << "\n" << hd61700::DisassemblerUsage();
    return 1;
  }
  if (parsed.options->help) {
    std::cout << hd61700::DisassemblerUsage();
    return 0;
  }
  if (parsed.options->version) {
    std::cout << "hd61700dis " << hd61700::kRevision << "\n";
    return 0;
  }
  hd61700::Disassembler disassembler(*parsed.options, std::cout, std::cerr);
  return disassembler.Run();
}
