/*
 * Connects the simulator's command line to the standard streams and exits with the status it
 * returns.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "simtool/simulator_command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return hd61700::sim::RunSimulatorCommandLine(arguments, std::cin, std::cout, std::cerr);
}
