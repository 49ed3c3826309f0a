#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace hd61700 {

// Everything the program does for its arguments (those after the program
// name): the banner, the command line, then the usage text, the version or
// the assembly. Returns the exit status. `console` gets the classic text,
// `diagnostics` the lines for editors and build tools.
int RunCommandLine(std::span<const std::string_view> arguments, std::ostream& console,
                   std::ostream& diagnostics);

}  // namespace hd61700
