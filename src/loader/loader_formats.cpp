/*
 * Renders a program image as the text of one of four loader formats and maps file names to those
 * formats. FormatLoaderFile picks the writer from kLoaderFormats; each writer puts out its header
 * and then cuts the bytes into fixed-size lines with ForEachLine. The writers share no state, and
 * their line lengths are the constants the reader checks against, so both sides change together.
 */
#include "loader/loader_formats.h"

#include <algorithm>
#include <iterator>

#include "common/text_util.h"

namespace hd61700 {

// The loader format a file name's extension (either case) names.
std::optional<OutputFormat> FormatOfName(std::string_view fileName) {
  // The dot stays in the extension, as in the table. A name without a dot compares as empty text,
  // which equals no entry because WellFormed demands a leading dot.
  const size_t dot = fileName.rfind('.');
  const std::string extension =
      dot == std::string_view::npos ? std::string() : CopyUpper(fileName.substr(dot));
  for (const LoaderFormat& format : kLoaderFormats) {
    if (extension == CopyUpper(format.extension)) {
      return format.format;
    }
  }
  return std::nullopt;
}

namespace {

constexpr uint32_t kBasHeaderLine = 999;
constexpr uint32_t kQlHeaderLine = 1000;

void AppendHexBytes(std::string& text, std::span<const uint8_t> bytes) {
  for (const uint8_t byte : bytes) {
    AppendHex(text, byte, 2);
  }
}

// The start, end and execute addresses of a header line, separated by
// commas: in hexadecimal after `hexPrefix`, or in decimal without one.
void AppendAddresses(std::string& text, const LoaderImage& image, std::string_view hexPrefix) {
  const uint32_t addresses[] = {image.startAddress, image.endAddress, image.executeAddress};
  for (size_t i = 0; i < std::size(addresses); ++i) {
    if (i != 0) {
      text += ',';
    }
    if (hexPrefix.empty()) {
      AppendDecimal(text, addresses[i]);
    } else {
      text += hexPrefix;
      AppendHex(text, addresses[i], 1);
    }
  }
}

// Splits the image into consecutive lines of `lineBytes` (the last may be
// shorter) and calls `writeLine` with each line and its index.
template <typename WriteLine>
void ForEachLine(std::span<const uint8_t> bytes, size_t lineBytes, WriteLine writeLine) {
  // Twenty bytes at 8 per line give spans of 8, 8 and 4 with indexes 0, 1 and 2; an empty image
  // makes no call.
  for (size_t offset = 0, index = 0; offset < bytes.size(); offset += lineBytes, ++index) {
    writeLine(bytes.subspan(offset, std::min(lineBytes, bytes.size() - offset)), index);
  }
}

}  // namespace

std::string BasText(const LoaderImage& image) {
  std::string text;
  AppendDecimal(text, kBasHeaderLine);
  text += " DATA ";
  text += image.programName;
  text += ',';
  AppendAddresses(text, image, "&H");
  text += '\n';
  ForEachLine(image.bytes, kBasLineBytes, [&](std::span<const uint8_t> line, size_t index) {
    AppendDecimal(text, static_cast<uint32_t>(kBasHeaderLine + 1 + index));
    text += " DATA ";
    AppendHexBytes(text, line);
    text += ',';
    // Eight bytes of FF sum to 7F8, of which F8 is written.
    AppendHex(text, LineChecksum(line) & 0xFF, 2);
    text += '\n';
  });
  return text;
}

std::string PbfText(const LoaderImage& image) {
  std::string text = image.programName + ",";
  AppendAddresses(text, image, "");
  text += '\n';
  ForEachLine(image.bytes, kPbfLineBytes, [&](std::span<const uint8_t> line, size_t) {
    AppendHexBytes(text, line);
    text += ',';
    AppendDecimal(text, LineChecksum(line));
    text += '\n';
  });
  return text;
}

// Every ".ql" line holds 24 entries; a short last line is filled with "00".
std::string QlText(const LoaderImage& image) {
  std::string text;
  AppendDecimal(text, kQlHeaderLine);
  text += " DATA ";
  AppendAddresses(text, image, "");
  text += '\n';
  ForEachLine(image.bytes, kQlLineBytes, [&](std::span<const uint8_t> line, size_t index) {
    AppendDecimal(text, static_cast<uint32_t>(kQlHeaderLine + 1 + index));
    text += " DATA ";
    for (size_t entry = 0; entry < kQlLineBytes; ++entry) {
      // Commas go before entries 6, 12 and 18, giving four groups per line.
      if (entry != 0 && entry % kQlGroupBytes == 0) {
        text += ',';
      }
      AppendHex(text, entry < line.size() ? line[entry] : 0, 2);
    }
    text += '\n';
  });
  return text;
}

std::string PasText(const LoaderImage& image) {
  std::string text = "inline(\n";
  // Index of the final line, which must not end in a comma. Subtracting 1 first matters when the
  // last line is full: 32 bytes give 1, where 32 / 16 would give 2. With no bytes the subtraction
  // would wrap, so the image must hold at least one.
  const size_t lastLine = (image.bytes.size() - 1) / kPasLineBytes;
  ForEachLine(image.bytes, kPasLineBytes, [&](std::span<const uint8_t> line, size_t index) {
    text += "\t";
    for (size_t entry = 0; entry < line.size(); ++entry) {
      text += entry != 0 ? ",$" : "$";
      AppendHex(text, line[entry], 2);
    }
    text += index != lastLine ? ",\n" : "\n";
  });
  text += ");\n";
  return text;
}

uint16_t LineChecksum(std::span<const uint8_t> bytes) {
  uint16_t sum = 0;
  for (const uint8_t byte : bytes) {
    // The longest line written here, 120 bytes for ".pbf", sums to at most 30600, so 16 bits do
    // not wrap.
    sum = static_cast<uint16_t>(sum + byte);
  }
  return sum;
}

std::string FormatLoaderFile(OutputFormat format, const LoaderImage& image) {
  // The numeric value of the format is the table index, an order that WellFormed checks at compile
  // time.
  return LoaderFormatOf(format).write(image);
}

std::string CompleteProgramName(const std::string& name, bool nameGiven, bool startGiven) {
  if (nameGiven) {
    return name;
  }
  return ReplaceExtension(name, startGiven ? ".EXE" : ".BIN");
}

}  // namespace hd61700
