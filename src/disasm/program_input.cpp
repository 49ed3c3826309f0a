/*
 * Makes a program image from the content of an input file. Content that looks like a loader file
 * goes through the loader reader, which supplies addresses and perhaps an execute address; other
 * content is taken as raw bytes at the given origin. Both ways end in ImageAt, which checks size
 * and placement, and failures come back as a message without an image.
 */
#include "disasm/program_input.h"

#include "common/addressing.h"
#include "common/text_util.h"
#include "output/loader_reader.h"

namespace hd61700 {

namespace {

// The format a file name suggests; it only breaks a tie between formats.
std::optional<OutputFormat> FormatOfName(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  const std::string extension =
      dot == std::string_view::npos ? std::string() : CopyUpper(fileName.substr(dot));
  // Both sides are put in upper case, so ".pas" and ".PAS" suggest the same format.
  for (const LoaderFormat& format : kLoaderFormats) {
    if (extension == CopyUpper(format.extension)) {
      return format.format;
    }
  }
  return std::nullopt;
}

ProgramInput Failed(std::string message) {
  return {std::nullopt, std::move(message)};
}

// The assembler's word addressing holds an image whose start word plus its
// byte count stays within 0x10000, the same bound as byte addressing.
ProgramInput ImageAt(uint32_t start, std::vector<uint8_t> bytes, std::optional<uint16_t> execute,
                     bool wordMode) {
  if (bytes.empty()) {
    return Failed("the input is empty");
  }
  // A word image needs two bytes for each address, so an odd byte would have no address of its
  // own.
  if (wordMode && bytes.size() % 2 != 0) {
    return Failed(Format("%zu bytes are no whole number of 16-bit words", bytes.size()));
  }
  // At &HFF00, 256 bytes reach exactly &H10000 and fit, 257 do not; in word mode 128 words still
  // count as 256. The test must precede the cast below, which would cut a larger start to 16 bits.
  if (!Addressing::Fits(start, bytes.size())) {
    return Failed(wordMode ? Format("%zu bytes at word &H%04X do not fit: the start word and "
                                    "the byte count may add up to &H10000 at most",
                                    bytes.size(), start)
                           : Format("%zu bytes at &H%04X run past &HFFFF", bytes.size(), start));
  }
  return {ProgramImage{static_cast<uint16_t>(start), std::move(bytes), execute, wordMode}, {}};
}

ProgramInput LoaderProgram(std::string_view text, std::string_view fileName,
                           const InputPlacement& placement) {
  // The origin is only a fallback handed to the reader, 0 if none was given.
  LoaderReadResult read =
      ReadLoaderImage(text, placement.org.value_or(0), FormatOfName(fileName), placement.wordMode);
  if (!read.image) {
    return Failed(Format("line %zu: %s", read.error.line, read.error.message.c_str()));
  }
  LoadedImage& image = *read.image;
  // At start 0 both readings of a header agree; elsewhere the header decides.
  const bool headerCountsBytes =
      image.format != OutputFormat::FormatPas && !image.wordAddressing && image.startAddress != 0;
  // A header starting at &H7000 that counts bytes is refused with --word, because the same number
  // would name a different place when read as words. One starting at 0 passes.
  if (placement.wordMode && headerCountsBytes) {
    return Failed("--word: the header's addresses count bytes, not words");
  }
  std::optional<uint16_t> execute;
  // An execute address outside the address space is dropped instead of failing the load; the image
  // then simply has no execute address.
  if (image.executeNamed && image.executeAddress < kAddressSpace) {
    execute = static_cast<uint16_t>(image.executeAddress);
  }
  // Either the header or the option is enough to make the image word-addressed.
  return ImageAt(image.startAddress, std::move(image.bytes), execute,
                 image.wordAddressing || placement.wordMode);
}

}  // namespace

ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view fileName,
                              const InputPlacement& placement) {
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  // The loader test comes first because the raw reading has no format to check and would accept a
  // loader file's text as program bytes.
  if (LooksLikeLoaderFile(text)) {
    return LoaderProgram(text, fileName, placement);
  }
  // A raw binary names no execute address, so entry points have to come from the request.
  return ImageAt(placement.org.value_or(0), {content.begin(), content.end()}, std::nullopt,
                 placement.wordMode);
}

}  // namespace hd61700
