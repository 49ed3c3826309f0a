#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace hd61700 {

// Everything hd61700dis does for its arguments (those after the program
// name): the usage, the version or the disassembly. Returns the exit
// status; `errors` gets the messages.
int RunDisassemblerCommandLine(std::span<const std::string_view> arguments, std::ostream& output,
                               std::ostream& errors);

}  // namespace hd61700
