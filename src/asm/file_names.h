#pragma once

#include <ostream>
#include <string>

#include "asm/options.h"

namespace hd61700 {

struct OutputNames {
  std::string ListingName;
  std::string LoaderName;
  std::string RelocationName;
  std::string RawImageName;  // --bin
  std::string ProgramName;
};

// Derives the output names from the source name, in the output directory
// when one is given. Returns false, after its message, when an output would
// overwrite the source or the program name holds a comma, a quote or a
// control character.
bool DeriveOutputNames(const Options& options, OutputNames& names, std::ostream& console);

// The name of the program on the target: the source name without its
// directories ("\" or "/"), upper-cased.
std::string DeriveProgramName(const std::string& sourceName);

// Warns when the program name has more than 8 characters before its last
// dot; true when it did.
bool WarnLongProgramName(const std::string& programName, std::ostream& console);

}  // namespace hd61700
