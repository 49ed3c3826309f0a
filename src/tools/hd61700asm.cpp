/*
 * Hands the arguments after the program name to the assembler's command line and exits with its
 * status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "asm/command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = hd61700::RunCommandLine(arguments, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
