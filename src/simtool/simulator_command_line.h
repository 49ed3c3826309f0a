#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace hd61700::sim {

// Everything hd61700sim does for its arguments (those after the program
// name): the usage, the version or the run, which reads the prompt's
// commands from `input`. Returns the exit status.
int RunSimulatorCommandLine(std::span<const std::string_view> arguments, std::istream& input,
                            std::ostream& output, std::ostream& errors);

}  // namespace hd61700::sim
