#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "disasm/disassembly.h"

namespace hd61700 {

struct ProgramInput {
  std::optional<ProgramImage> image;
  std::string error;  // when there is no image
};

// How the input's addresses are read.
struct InputPlacement {
  std::optional<uint16_t> org;  // a raw binary's or ".pas" block's address; 0 if not given
  // Addresses count 16-bit words. A loader header whose addresses only fit
  // word addressing says so itself; this makes a raw binary, a ".pas" block
  // or a program at address 0 word-addressed too.
  bool wordMode = false;
};

// The program in an input file, told by its content: a loader file (the
// name only breaks a tie between formats), or else a raw binary.
ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view fileName,
                              const InputPlacement& placement);

}  // namespace hd61700
