/*
 * Turns a program image into the text of a loader file. `FormatLoaderFile` picks the writer; each
 * writer puts out its opening line, then `ForEachLine` cuts the bytes into lines and hands them to
 * a callback that appends to the text. ".bas" and ".pbf" lines end in a checksum, ".ql" and ".pas"
 * lines have none. The writers copy `programName` unchanged, so `CompleteProgramName` has to be
 * applied before the image is passed in.
 */
#include "output/loader_formats.h"

#include <algorithm>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr int kBasHeaderLine = 999;
constexpr int kQlHeaderLine = 1000;

std::string HexBytes(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    text += Format("%02X", byte);
  }
  return text;
}

// Splits the image into consecutive lines of `lineBytes` (the last may be
// shorter) and calls `writeLine` with each line and its index.
template <typename WriteLine>
void ForEachLine(std::span<const uint8_t> bytes, size_t lineBytes, WriteLine writeLine) {
  // 20 bytes in lines of 8 give 8, 8 and 4; an empty image gives no call at all.
  for (size_t offset = 0, index = 0; offset < bytes.size(); offset += lineBytes, ++index) {
    writeLine(bytes.subspan(offset, std::min(lineBytes, bytes.size() - offset)), index);
  }
}

std::string BasText(const LoaderImage& image) {
  std::string text =
      Format("%d DATA %s,&H%X,&H%X,&H%X\n", kBasHeaderLine, image.programName.c_str(),
             image.startAddress, image.endAddress, image.executeAddress);
  ForEachLine(image.bytes, kBasLineBytes, [&](std::span<const uint8_t> line, size_t index) {
    text += std::to_string(kBasHeaderLine + 1 + index) + " DATA " + HexBytes(line) + "," +
            Format("%02X", LineChecksum(line) & 0xFF) + "\n";
  });
  return text;
}

std::string PbfText(const LoaderImage& image) {
  std::string text = image.programName + "," + std::to_string(image.startAddress) + "," +
                     std::to_string(image.endAddress) + "," + std::to_string(image.executeAddress) +
                     "\n";
  ForEachLine(image.bytes, kPbfLineBytes, [&](std::span<const uint8_t> line, size_t) {
    text += HexBytes(line) + "," + std::to_string(LineChecksum(line)) + "\n";
  });
  return text;
}

// Every ".ql" line holds 24 entries; a short last line is filled with "00".
std::string QlText(const LoaderImage& image) {
  std::string text = std::to_string(kQlHeaderLine) + " DATA " + std::to_string(image.startAddress) +
                     "," + std::to_string(image.endAddress) + "," +
                     std::to_string(image.executeAddress) + "\n";
  ForEachLine(image.bytes, kQlLineBytes, [&](std::span<const uint8_t> line, size_t index) {
    text += std::to_string(kQlHeaderLine + 1 + index) + " DATA ";
    for (size_t entry = 0; entry < kQlLineBytes; ++entry) {
      // Commas fall before entries 6, 12 and 18, and none before the first.
      if (entry != 0 && entry % kQlGroupBytes == 0) {
        text += ",";
      }
      // The filler looks like data; the real length follows from the header's addresses.
      text += entry < line.size() ? Format("%02X", line[entry]) : "00";
    }
    text += "\n";
  });
  return text;
}

std::string PasText(const LoaderImage& image) {
  std::string text = "inline(\n";
  // 16 bytes give 0, 17 give 1. The subtraction needs the image to hold at least one byte.
  const size_t lastLine = (image.bytes.size() - 1) / kPasLineBytes;
  ForEachLine(image.bytes, kPasLineBytes, [&](std::span<const uint8_t> line, size_t index) {
    text += "\t";
    for (size_t entry = 0; entry < line.size(); ++entry) {
      text += Format(entry != 0 ? ",$%02X" : "$%02X", line[entry]);
    }
    // The list runs on across lines, so each line but the last ends in a comma.
    text += index != lastLine ? ",\n" : "\n";
  });
  text += ");\n";
  return text;
}

}  // namespace

uint16_t LineChecksum(std::span<const uint8_t> bytes) {
  uint16_t sum = 0;
  for (const uint8_t byte : bytes) {
    // A full ".pbf" line sums to at most 120 * 255 = 30600, so it does not wrap.
    sum = static_cast<uint16_t>(sum + byte);
  }
  return sum;
}

std::string FormatLoaderFile(OutputFormat format, const LoaderImage& image) {
  switch (format) {
    case OutputFormat::FormatBas:
      // Leaves the switch for the ".bas" return below, which also catches a value outside the
      // enum.
      break;
    case OutputFormat::FormatPbf:
      return PbfText(image);
    case OutputFormat::FormatQl:
      return QlText(image);
    case OutputFormat::FormatPas:
      return PasText(image);
  }
  return BasText(image);
}

std::string CompleteProgramName(const std::string& name, bool nameGiven, bool startGiven) {
  if (nameGiven) {
    return name;
  }
  return ReplaceExtension(name, startGiven ? ".EXE" : ".BIN");
}

}  // namespace hd61700
