#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loader/program_image.h"

namespace hd61700 {

struct ProgramInput {
  std::optional<ProgramImage> image;
  std::string error;               // when there is no image
  std::vector<std::string> notes;  // what the reader passed over or chose
};

// How the input is read.
struct InputPlacement {
  std::optional<uint16_t> org;  // a raw binary's or ".pas" block's address; 0 if not given
  // Addresses count 16-bit words. A loader header whose addresses only fit
  // word addressing says so itself; this makes a raw binary, a ".pas" block
  // or a program at address 0 word-addressed too.
  bool wordMode = false;
  // --raw: the bytes are a raw binary, whatever the file's name and content.
  bool raw = false;
  // --program: the number (from 1) or the name (either case) of the program
  // to take from a loader file; the first when not given.
  std::optional<std::string> program;
};

// Whether a file's name ends in ".bin" (either case): a raw binary.
bool NamesRawBinary(std::string_view fileName);

// The program in an input file. Any file under `raw` is a raw binary. A
// file named ".bas", ".pbf", ".ql" or ".pas" (either case) is a loader file
// and must read as one (the content decides its format, the name only
// breaks a tie). A file named ".bin", or any other file given an `org`, is
// a raw binary whatever its first bytes. Only a file none of these names
// is a loader file when its content has a loader file's shape, and else a
// raw binary.
// Every program of a loader file is checked; when it holds several, a note
// says how many and which one is taken.
ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view fileName,
                              const InputPlacement& placement);

}  // namespace hd61700
