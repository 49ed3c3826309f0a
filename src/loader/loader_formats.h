#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The lines of a loader text, without their "\r\n" or "\n" ends; a Ctrl-Z
// ends the text.
using TextLines = std::vector<std::string_view>;

// What a reader takes beside the lines: the load address of a ".pas" block,
// which holds none, and whether a header that fits the data both ways (a
// ".ql" whose padding hides the difference) is read as word addressing.
struct LoaderReadSettings {
  uint32_t pasOrigin = 0;
  bool preferWords = false;
};

struct LoaderPrograms;  // loader/loader_reader.h

// Each format's reader (loader/loader_reader.cpp): every program the lines
// hold, or the line and reason why they fail.
LoaderPrograms BasPrograms(const TextLines& lines, const LoaderReadSettings& settings);
LoaderPrograms PbfPrograms(const TextLines& lines, const LoaderReadSettings& settings);
LoaderPrograms QlPrograms(const TextLines& lines, const LoaderReadSettings& settings);
LoaderPrograms PasPrograms(const TextLines& lines, const LoaderReadSettings& settings);

// Whether the lines hold the format's header line (loader/loader_reader.cpp):
// ".pbf" on its first line; ".bas", ".ql" (followed by a DATA line) and the
// "inline(" of ".pas" anywhere, since they may sit inside a larger program.
bool HasBasHeader(const TextLines& lines);
bool HasPbfHeader(const TextLines& lines);
bool HasQlHeader(const TextLines& lines);
bool HasPasHeader(const TextLines& lines);

// Whether a line has the shape of the format's data lines
// (loader/loader_text.cpp), for a text whose header is missing; no line has
// two formats' shape.
bool IsBasDataLine(std::string_view line);
bool IsPbfDataLine(std::string_view line);
bool IsQlDataLine(std::string_view line);
bool IsPasDataLine(std::string_view line);

// What is kept per loader format; the option parser, the file names, the
// writer, the reader, the disassembler's reading of a file name and the fuzz
// inputs take their lists from here.
struct LoaderFormat {
  OutputFormat format;
  std::string_view extension;  // of the file the assembler writes
  // The classic option that chooses the format, in both accepted spellings;
  // empty for the default format.
  std::string_view option;
  std::string_view upperOption;
  std::string (*write)(const LoaderImage& image);
  LoaderPrograms (*read)(const TextLines& lines, const LoaderReadSettings& settings);
  bool (*hasHeader)(const TextLines& lines);
  // The header must be the text's first line. Telling a format by content
  // tries these formats before the others: a text that begins with such a
  // header is that format, whatever lines follow.
  bool headerFirst;
  bool (*isDataLine)(std::string_view line);
};

inline constexpr std::array<LoaderFormat, 4> kLoaderFormats{{
    {OutputFormat::FormatBas, ".bas", "", "", BasText, BasPrograms, HasBasHeader, false,
     IsBasDataLine},
    {OutputFormat::FormatPbf, ".pbf", "/p", "/P", PbfText, PbfPrograms, HasPbfHeader, true,
     IsPbfDataLine},
    {OutputFormat::FormatQl, ".ql", "/q", "/Q", QlText, QlPrograms, HasQlHeader, false,
     IsQlDataLine},
    {OutputFormat::FormatPas, ".pas", "/s", "/S", PasText, PasPrograms, HasPasHeader, false,
     IsPasDataLine},
}};

namespace loader_format_detail {

// In the order of OutputFormat, distinct extensions and options, each
// option given in its two spellings. (Whether the functions are given cannot
// be asked here: a sanitizer build does not fold a function's address.)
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
