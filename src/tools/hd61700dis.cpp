/*
 * Parses the arguments into options, then either prints the usage or the revision, or runs the
 * disassembler on the standard streams and exits with its status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "common/version.h"
#include "disasm/disassembler.h"
#include "disasm/disassembler_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const hd61700::ParsedArguments parsed = hd61700::ParseDisassemblerArguments(arguments);
  // Empty options mean a refused command line, so `parsed.options` may be dereferenced only below
  // this check.
  if (!parsed.options) {
    std::cerr << "hd61700dis: " << parsed.error << "\n" << hd61700::DisassemblerUsage();
    return 1;
  }
  if (parsed.options->help || parsed.options->version) {
    // Help wins when both options are given.
    if (parsed.options->help) {
      std::cout << hd61700::DisassemblerUsage();
    } else {
      std::cout << "hd61700dis " << hd61700::kRevision << "\n";
    }
    // A write that fails (a full disk, a closed pipe) fails the run.
    if (!std::cout.flush()) {
      std::cerr << "hd61700dis: cannot write the standard output\n";
      return 1;
    }
    return 0;
  }
  hd61700::Disassembler disassembler(*parsed.options, std::cout, std::cerr);
  return disassembler.Run();
}
