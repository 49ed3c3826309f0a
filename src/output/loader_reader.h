#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/loader_formats.h"

namespace hd61700 {

// A program read back from a loader file.
struct LoadedImage {
  OutputFormat format = OutputFormat::FormatBas;
  // As the header gives them. With word addressing the start and execute
  // addresses count words while the end address counts bytes, the way the
  // assembler writes them; ".pas" has no header: the start is the origin the
  // caller gives and the end the address of the last byte.
  uint32_t startAddress = 0;
  uint32_t endAddress = 0;
  uint32_t executeAddress = 0;  // the header's field, 0 where there is none
  // The header names an execute address (a START): its field is not 0, or
  // the program name ends in ".EXE" and the field is not below the start.
  bool executeNamed = false;
  // The header's end address fits the bytes only when the start counts
  // words (the assembler's word addressing).
  bool wordAddressing = false;
  std::string programName;     // ".bas" and ".pbf"; empty otherwise
  std::vector<uint8_t> bytes;  // the image, without the padding of a last line
};

struct LoaderReadError {
  size_t line = 1;  // line of the text, from 1
  std::string message;
};

// Either the image or the reason, naming the line, why there is none.
struct LoaderReadResult {
  std::optional<LoadedImage> image;
  LoaderReadError error;
};

// The loader format the text is written in, told by its content: a header
// line (".bas", ".ql" and ".pas" also inside a larger program), or, without
// one, the shape of its first line. Nothing for any other text.
std::optional<OutputFormat> RecognizeLoaderFormat(std::string_view text);

// Whether the text is a loader file (possibly a damaged one) rather than raw
// bytes.
bool LooksLikeLoaderFile(std::string_view text);

// Reads a loader file written in any of the four formats, with "\r\n" or
// "\n" line ends, verifying every line and checksum. The content decides the
// format; `formatHint` (from the file name) only breaks a tie and chooses
// the format to report against when the content shows none. `pasOrigin` is
// the load address of a ".pas" block, which holds none.
LoaderReadResult ReadLoaderImage(std::string_view text, uint32_t pasOrigin = 0,
                                 std::optional<OutputFormat> formatHint = std::nullopt);

}  // namespace hd61700
