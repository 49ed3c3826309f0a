#pragma once

#include <optional>
#include <string>

namespace hd61700::sim {

struct InputRead {
  std::optional<std::string> bytes;
  std::string error;  // "PATH: ..." when there are no bytes
};

// The whole content of a file the run reads: the program, a state, test or
// loaded file, read by ReadWholeInput, with its failure in this tool's words.
InputRead ReadInputFile(const std::string& path);

}  // namespace hd61700::sim
