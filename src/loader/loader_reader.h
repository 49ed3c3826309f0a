#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/loader_formats.h"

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
  // The header names an execute address (a START): its field is not 0 (even
  // one outside the image, which a reader may report), or the program name
  // ends in ".EXE" and the program starts at 0.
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

// Every program a loader file holds, in the order of the file, or the line
// and reason why the file fails: one program that fails fails the file.
struct LoaderPrograms {
  std::vector<LoadedImage> programs;  // at least one when there is no error
  LoaderReadError error;
  bool byteOrderMarkSkipped = false;  // the text began with a UTF-8 byte-order mark
};

// The loader format the text is written in, told by its content: a header
// line (".bas", ".ql" and ".pas" also inside a larger program), or, without
// one, the shape of its first line. Nothing for any other text. A UTF-8
// byte-order mark before the text is passed over.
std::optional<OutputFormat> RecognizeLoaderFormat(std::string_view text);

// Whether the text has the shape of a loader file (possibly a damaged one)
// rather than of raw bytes: its format is recognised, and either it is plain
// text or the lines before its first control character are recognised on
// their own (a loader file with a stray byte, not machine code that happens
// to hold a header line).
bool LooksLikeLoaderFile(std::string_view text);

// Reads a loader file written in any of the four formats, with "\r\n" or
// "\n" line ends, verifying every line and checksum. The content decides the
// format; `formatHint` (from the file name) only breaks a tie and chooses
// the format to report against when the content shows none. `pasOrigin` is
// the load address of a ".pas" block, which holds none. `preferWords` reads
// a header that fits the data both ways (a ".ql" whose padding hides the
// difference) as word addressing.
//
// Strict: every line shaped like a header (".bas", ".ql"; in ".pbf" one
// after the data of the previous program) and every "inline(" block starts a
// program, and each must read completely. A control character other than a
// tab in any line, or a line number of more than `kMaxLineNumberDigits`
// digits, fails the file; a UTF-8 byte-order mark before the first line is
// skipped and reported.
LoaderPrograms ReadLoaderPrograms(std::string_view text, uint32_t pasOrigin = 0,
                                  std::optional<OutputFormat> formatHint = std::nullopt,
                                  bool preferWords = false);

// The first program of `ReadLoaderPrograms`, after every program was checked.
LoaderReadResult ReadLoaderImage(std::string_view text, uint32_t pasOrigin = 0,
                                 std::optional<OutputFormat> formatHint = std::nullopt,
                                 bool preferWords = false);

}  // namespace hd61700
