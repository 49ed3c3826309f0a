#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

enum class OutputFormat : uint8_t { FormatBas, FormatPbf, FormatQl, FormatPas };

// The extension of a loader file in `format` (".bas", ".pbf", ".ql", ".pas").
constexpr std::string_view LoaderExtension(OutputFormat format) {
  switch (format) {
    case OutputFormat::FormatBas:
      break;
    case OutputFormat::FormatPbf:
      return ".pbf";
    case OutputFormat::FormatQl:
      return ".ql";
    case OutputFormat::FormatPas:
      return ".pas";
  }
  return ".bas";
}

// Bytes a full data line holds in each format, and the ".ql" group size; the
// reader checks the lines against the same numbers.
constexpr size_t kBasLineBytes = 8;
constexpr size_t kPbfLineBytes = 120;
constexpr size_t kQlLineBytes = 24;
constexpr size_t kQlGroupBytes = 6;
constexpr size_t kPasLineBytes = 16;

// The byte sum of a data line kept in 16 bits; ".bas" writes only its low
// byte, ".pbf" all of it.
uint16_t LineChecksum(std::span<const uint8_t> bytes);

struct LoaderImage {
  std::span<const uint8_t> bytes;  // at least one byte
  uint32_t startAddress = 0;
  uint32_t endAddress = 0;  // address of the last byte
  uint32_t executeAddress = 0;
  std::string programName;  // already completed with .BIN / .EXE
};

// The loader file's text in `format`, lines ended by "\n" (the text-file
// writer turns them into "\r\n").
std::string FormatLoaderFile(OutputFormat format, const LoaderImage& image);

// The program name the loader file announces: the derived name gets ".EXE"
// when START was given, else ".BIN"; a name given with /o stays as it is.
std::string CompleteProgramName(const std::string& name, bool nameGiven, bool startGiven);

}  // namespace hd61700
