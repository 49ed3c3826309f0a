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

// The program in an input file, told by its content: a loader file (the
// name only breaks a tie between formats; `org` places a ".pas" block), or
// else a raw binary loaded at `org` (0 when not given).
ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view fileName,
                              std::optional<uint16_t> org);

}  // namespace hd61700
