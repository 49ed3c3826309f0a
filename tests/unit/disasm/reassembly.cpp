/*
 * Implements the round trip that other tests use: an image is disassembled, its source assembled
 * by a full assembler run, and the result compared with the image. Assemble writes the source to
 * the scratch directory and reads the bytes back from the PBF file the run leaves there.
 * RoundTrips builds on it and turns each kind of mismatch into a failure message, shortened to the
 * lines around the address where it can.
 */
#include "reassembly.h"

#include <cstdio>
#include <sstream>

#include "asm/assembler.h"
#include "disasm/source_text.h"
#include "loader/loader_reader.h"

namespace hd61700 {

namespace {

// The image of a ".pbf" file, read back the way hd61700dis reads one.
std::optional<AssembledImage> ReadPbf(const std::string& text, bool wordMode) {
  const LoaderReadResult read = ReadLoaderImage(text, 0, OutputFormat::FormatPbf, wordMode);
  if (!read.image) {
    return std::nullopt;
  }
  return AssembledImage{static_cast<uint16_t>(read.image->startAddress), read.image->bytes,
                        static_cast<uint16_t>(read.image->executeAddress)};
}

// The lines of `source` whose comment names an address near `address`, so
// that a failure on a large image stays readable.
std::string SourceAround(const std::string& source, uint32_t address) {
  std::istringstream lines(source);
  std::string line;
  std::string out;
  while (std::getline(lines, line)) {
    // Lines without a comment, such as ORG, are dropped. The search result must be tested before
    // it is used as an offset into the line.
    const size_t comment = line.find("; ");
    unsigned at = 0;
    // The window is 16 addresses to either side, so 0x1010 keeps 0x1000 to 0x1020. The lower bound
    // adds to the line's address instead of subtracting from the wanted one, because an unsigned 5
    // - 16 would wrap to a huge number.
    if (comment == std::string::npos || std::sscanf(line.c_str() + comment + 2, "%4X:", &at) != 1 ||
        at + 16 < address || at > address + 16) {
      continue;
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::optional<AssembledImage> Reassembly::Assemble(const std::string& source,
                                                   const AssemblySettings& settings) {
  WriteFile("prog.asm", source);
  Options options;
  options.SourceName = PathOf("prog.asm");
  options.Format = OutputFormat::FormatPbf;
  options.DefaultDialect = settings.dialect;
  options.DefaultLevel = settings.level;
  options.WordMode = settings.wordMode;
  std::ostringstream out;
  const int status = Assembler(options, out).RunAssembly();
  console = out.str();
  // The report is stored before this return, so that callers can print it. Returning here also
  // keeps a prog.pbf left by an earlier call in the same test from being read as this run's
  // result.
  if (status != 0) {
    return std::nullopt;
  }
  return ReadPbf(ReadFile("prog.pbf"), settings.wordMode);
}

::testing::AssertionResult Reassembly::RoundTrips(const ProgramImage& image,
                                                  const DisassemblyRequest& request) {
  const Disassembly disassembly = DisassembleImage(image, request);
  lastSource = FormatSource(image, disassembly);
  // Decoding and matching must agree: a decoded line that fails its check
  // is written as DB, which hides the disagreement from the byte compare.
  for (const DisassembledLine& line : disassembly.lines) {
    if (line.content == LineContent::AssemblesDifferently) {
      return ::testing::AssertionFailure()
             << "the decoded line at " << std::hex << line.address << " does not assemble back:\n"
             << SourceAround(lastSource, line.address);
    }
  }
  const std::optional<AssembledImage> again =
      Assemble(lastSource, {Dialect::Ai, 1, image.wordMode});
  if (!again) {
    return ::testing::AssertionFailure() << "the source does not assemble:\n"
                                         << console << "\n"
                                         << lastSource;
  }
  // An image without an execute address accepts whatever the assembler gives.
  if (image.execute && again->execute != *image.execute) {
    return ::testing::AssertionFailure() << "the execute address differs:\n" << lastSource;
  }
  if (again->start != image.start || again->bytes != image.bytes) {
    // Counts the equal leading bytes and stops at the shorter image's end: F8 F7 against F8 F7 00
    // gives 2, the place of the first extra byte.
    size_t differ = 0;
    while (differ < image.bytes.size() && differ < again->bytes.size() &&
           image.bytes[differ] == again->bytes[differ]) {
      ++differ;
    }
    return ::testing::AssertionFailure()
           << "the bytes differ from address " << std::hex << image.start + differ << " on (start "
           << again->start << ", " << std::dec << again->bytes.size() << " bytes for "
           << image.bytes.size() << "):\n"
           << SourceAround(lastSource, image.start + static_cast<uint32_t>(differ));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace hd61700
