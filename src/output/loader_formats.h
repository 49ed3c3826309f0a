#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

enum class OutputFormat : uint8_t { FormatBas, FormatPbf, FormatQl, FormatPas };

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

// Each format's text, lines ended by "\n" (the text-file writer turns them
// into "\r\n").
std::string BasText(const LoaderImage& image);
std::string PbfText(const LoaderImage& image);
std::string QlText(const LoaderImage& image);
std::string PasText(const LoaderImage& image);

// What is kept per loader format; the option parser, the file names, the
// writer, the disassembler's reading of a file name and the fuzz inputs take
// their lists from here.
struct LoaderFormat {
  OutputFormat format;
  std::string_view extension;  // of the file the assembler writes
  // The classic option that chooses the format, in both accepted spellings;
  // empty for the default format.
  std::string_view option;
  std::string_view upperOption;
  std::string (*write)(const LoaderImage& image);
};

inline constexpr std::array<LoaderFormat, 4> kLoaderFormats{{
    {OutputFormat::FormatBas, ".bas", "", "", BasText},
    {OutputFormat::FormatPbf, ".pbf", "/p", "/P", PbfText},
    {OutputFormat::FormatQl, ".ql", "/q", "/Q", QlText},
    {OutputFormat::FormatPas, ".pas", "/s", "/S", PasText},
}};

namespace loader_format_detail {

// In the order of OutputFormat, distinct extensions and options, each
// option given in its two spellings. (Whether a writer is given cannot be
// asked here: a sanitizer build does not fold a function's address.)
constexpr bool WellFormed() {
  for (size_t i = 0; i < kLoaderFormats.size(); ++i) {
    const LoaderFormat& entry = kLoaderFormats[i];
    if (static_cast<size_t>(entry.format) != i || !entry.extension.starts_with('.') ||
        entry.option.size() != entry.upperOption.size()) {
      return false;
    }
    for (size_t j = 0; j < i; ++j) {
      const LoaderFormat& earlier = kLoaderFormats[j];
      if (earlier.extension == entry.extension ||
          (!entry.option.empty() && earlier.option == entry.option)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(WellFormed());

}  // namespace loader_format_detail

constexpr const LoaderFormat& LoaderFormatOf(OutputFormat format) {
  return kLoaderFormats[static_cast<size_t>(format)];
}

// The extension of a loader file in `format` (".bas", ".pbf", ".ql", ".pas").
constexpr std::string_view LoaderExtension(OutputFormat format) {
  return LoaderFormatOf(format).extension;
}

// The loader format a file name's extension (either case) names.
std::optional<OutputFormat> FormatOfName(std::string_view fileName);

// The loader file's text in `format`.
std::string FormatLoaderFile(OutputFormat format, const LoaderImage& image);

// The program name the loader file announces: the derived name gets ".EXE"
// when START was given, else ".BIN"; a name given with /o stays as it is.
std::string CompleteProgramName(const std::string& name, bool nameGiven, bool startGiven);

}  // namespace hd61700
