/*
 * Prints the banner, parses the arguments and runs the assembler, whose status becomes the exit
 * code.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "driver/assembler.h"
#include "driver/banner.h"
#include "driver/options.h"

int main(int argc, char** argv) {
  std::cout << hd61700::kBannerName << hd61700::kBannerRevision << "\n";
  // Leaves out the program's name; with an `argc` of 0 the list is empty.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto options = hd61700::ParseCommandLine(arguments, std::cout);
  if (!options) {
    return 1;
  }
  hd61700::Assembler assembler(*options, std::cout);
  const int status = assembler.RunAssembly();
  std::cout.flush();
  return status;
}
