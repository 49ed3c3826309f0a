#include "loader/loader_reader.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/text_util.h"
#include "loader/loader_text.h"

namespace hd61700 {

namespace {

constexpr uint32_t kTopAddress = 0xFFFF;
// The last byte a word-addressed program can reach: word &HFFFF, high byte.
constexpr uint32_t kTopWordByte = 0x1FFFF;

// The load information of a header line.
struct Header {
  std::string programName;
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t execute = 0;
};

// One way the header's addresses can be read: the image size they give.
struct ImageExtent {
  size_t count = 0;
  bool wordAddressing = false;
};

// How a format's data lines are laid out and checked.
struct DataLayout {
  size_t lineBytes;  // bytes of a full line
  // ".bas" and ".pbf": the line ends in the sum of its bytes, written in this
  // base and kept to this mask. ".ql" (base 0): no sum; every line is full,
  // in groups, and the last one's tail is padding.
  unsigned checksumBase;
  uint32_t checksumMask;
};

constexpr DataLayout kBasLayout{kBasLineBytes, 16, 0xFF};
constexpr DataLayout kPbfLayout{kPbfLineBytes, 10, 0xFFFF};
constexpr DataLayout kQlLayout{kQlLineBytes, 0, 0};

// What reading the data lines after one header gave.
struct DataRead {
  std::optional<LoadedImage> image;
  LoaderReadError error;
  size_t lastLine = 0;  // index of the last data line read (the header's without any)
};

LoaderReadError ErrorAt(size_t index, std::string message) {
  return {index + 1, std::move(message)};
}

LoaderPrograms Refused(LoaderReadError error) {
  return {{}, std::move(error), false};
}

std::string LineNumberTooLong(const BasicData& data) {
  return Format("the line number has %zu digits where at most %zu are read", data.numberDigits,
                kMaxLineNumberDigits);
}

// A ".bas" or ".pbf" line: the bytes, then their checksum.
Parsed<std::vector<uint8_t>> DecodeSummedLine(std::span<const std::string_view> fields,
                                              const DataLayout& layout) {
  if (fields.size() != 2) {
    return {{}, "a data line holds its bytes and a checksum, separated by ','"};
  }
  Parsed<std::vector<uint8_t>> bytes = ParseHexBytes(fields[0]);
  if (bytes.ok() && bytes.value.size() > layout.lineBytes) {
    bytes.error =
        Format("%zu bytes where a line holds at most %zu", bytes.value.size(), layout.lineBytes);
  }
  if (!bytes.ok()) {
    return bytes;
  }
  const Parsed<uint32_t> checksum =
      ParseNumber(fields[1], layout.checksumBase, layout.checksumMask, "checksum");
  if (!checksum.ok()) {
    return {{}, checksum.error};
  }
  const uint32_t sum = LineChecksum(bytes.value) & layout.checksumMask;
  if (checksum.value != sum) {
    return {
        {},
        layout.checksumBase == 16
            ? Format("checksum %02X does not match the bytes, which sum to %02X", checksum.value,
                     sum)
            : Format("checksum %u does not match the bytes, which sum to %u", checksum.value, sum)};
  }
  return bytes;
}

// A ".ql" line: four groups of six bytes, no checksum.
Parsed<std::vector<uint8_t>> DecodeQlLine(std::span<const std::string_view> fields) {
  constexpr size_t kGroups = kQlLineBytes / kQlGroupBytes;
  if (fields.size() != kGroups) {
    return {{},
            Format("a data line holds %zu groups of %zu hexadecimal digits", kGroups,
                   kQlGroupBytes * 2)};
  }
  std::vector<uint8_t> line;
  for (size_t group = 0; group < kGroups; ++group) {
    const Parsed<std::vector<uint8_t>> bytes = ParseHexBytes(fields[group]);
    if (!bytes.ok()) {
      return bytes;
    }
    if (bytes.value.size() != kQlGroupBytes) {
      return {{},
              Format("%sgroup %zu holds %zu hexadecimal digits where it needs %zu",
                     bytes.value.size() < kQlGroupBytes ? "short line: " : "", group + 1,
                     fields[group].size(), kQlGroupBytes * 2)};
    }
    line.insert(line.end(), bytes.value.begin(), bytes.value.end());
  }
  return {line, {}};
}

Parsed<std::vector<uint8_t>> DecodeDataLine(std::span<const std::string_view> fields,
                                            const DataLayout& layout) {
  return layout.checksumBase != 0 ? DecodeSummedLine(fields, layout) : DecodeQlLine(fields);
}

// The three addresses that end a header line; `base` 0 lets each field say
// its base ("&H" hexadecimal, else decimal).
Parsed<Header> ParseAddresses(std::span<const std::string_view> fields, unsigned base) {
  constexpr std::array<const char*, 3> kNames = {"start address", "end address", "execute address"};
  constexpr std::array<uint32_t, 3> kLimits = {kTopAddress, kTopWordByte, kTopAddress};
  std::array<uint32_t, 3> values{};
  for (size_t k = 0; k < values.size(); ++k) {
    const Parsed<uint32_t> number = base == 0 ? ParseBasicNumber(fields[k], kLimits[k], kNames[k])
                                              : ParseNumber(fields[k], base, kLimits[k], kNames[k]);
    if (!number.ok()) {
      return {{}, number.error};
    }
    values[k] = number.value;
  }
  if (values[1] < values[0]) {
    return {{}, "the end address is below the start address"};
  }
  return {{{}, values[0], values[1], values[2]}, {}};
}

// The name takes every field before the three addresses.
Parsed<Header> ParseNamedHeader(std::string_view line, std::span<const std::string_view> fields,
                                unsigned base) {
  const size_t nameFields = fields.size() - 3;
  Parsed<Header> header = ParseAddresses(fields.subspan(nameFields), base);
  const std::string_view first = fields.front();
  const std::string_view last = fields[nameFields - 1];
  header.value.programName =
      std::string(line.substr(static_cast<size_t>(first.data() - line.data()),
                              static_cast<size_t>(last.data() + last.size() - first.data())));
  return header;
}

// The sizes the header allows: its addresses counted in bytes, or (the
// assembler's word addressing) a start counted in words with the end in
// bytes, which needs an even count. Byte addressing comes first.
std::vector<ImageExtent> ImageExtents(const Header& header) {
  std::vector<ImageExtent> extents;
  if (header.end <= kTopAddress) {
    extents.push_back({size_t{header.end} - header.start + 1, false});
  }
  const uint64_t wordStartByte = uint64_t{header.start} * 2;
  if (header.start != 0 && header.end >= wordStartByte) {
    const uint64_t count = header.end - wordStartByte + 1;
    if (count % 2 == 0) {
      extents.push_back({static_cast<size_t>(count), true});
    }
  }
  return extents;
}

size_t PaddedCount(size_t count, const DataLayout& layout) {
  return layout.checksumBase == 0
             ? (count + layout.lineBytes - 1) / layout.lineBytes * layout.lineBytes
             : count;
}

bool ExecuteNamed(const Header& header) {
  const std::string_view name = header.programName;
  return header.execute != 0 || (EndsWithUpper(name, ".EXE") && header.start == 0);
}

LoadedImage MakeImage(OutputFormat format, const Header& header, std::vector<uint8_t> bytes,
                      const ImageExtent& extent) {
  bytes.resize(extent.count);
  return {format,
          header.start,
          header.end,
          header.execute,
          ExecuteNamed(header),
          extent.wordAddressing,
          header.programName,
          std::move(bytes)};
}

// Reads the data lines that follow the header at `headerIndex` until the
// header's size is reached. A break in the lines (a missing number, a line
// that fails) is an error unless the bytes so far already fit one reading of
// the header: then the loader data simply ended there.
DataRead ReadDataLines(const TextLines& lines, size_t headerIndex,
                       std::optional<uint32_t> lineNumber, OutputFormat format,
                       const Header& header, const DataLayout& layout, bool preferWords) {
  const std::vector<ImageExtent> extents = ImageExtents(header);
  if (extents.empty()) {
    return {{}, ErrorAt(headerIndex, "the end address is beyond the address space")};
  }
  const size_t wanted = PaddedCount(extents.front().count, layout);
  DataRead read;
  read.lastLine = headerIndex;
  std::vector<uint8_t> bytes;
  // Where both readings fit (a ".ql" pads its last line, which can hide the
  // difference), the preferred one.
  const auto fitting = [&]() -> std::optional<ImageExtent> {
    std::optional<ImageExtent> found;
    for (const ImageExtent& extent : extents) {
      if (PaddedCount(extent.count, layout) == bytes.size() &&
          (!found || extent.wordAddressing == preferWords)) {
        found = extent;
      }
    }
    return found;
  };
  const auto stop = [&](size_t index, std::string message) {
    if (const std::optional<ImageExtent> extent = fitting()) {
      read.image = MakeImage(format, header, std::move(bytes), *extent);
    } else {
      read.error = ErrorAt(index, std::move(message));
    }
    return read;
  };
  uint32_t step = 0;
  std::optional<size_t> shortLine;
  size_t lastIndex = headerIndex;
  for (size_t i = headerIndex + 1; i < lines.size() && bytes.size() < wanted; ++i) {
    if (IsBlank(lines[i])) {
      continue;
    }
    std::vector<std::string_view> fields;
    if (lineNumber) {
      const std::optional<BasicData> data = ParseBasicData(lines[i]);
      // A ".bas" header ends the data as any line other than DATA does (a
      // ".ql" header has the shape of a short ".ql" data line).
      if (!data || IsBasicHeader(OutputFormat::FormatBas, *data)) {
        break;
      }
      if (data->NumberTooLong()) {
        return stop(i, LineNumberTooLong(*data));
      }
      if (step == 0 && data->number <= *lineNumber) {
        return stop(
            i, Format("line number %u does not follow the header's %u", data->number, *lineNumber));
      }
      if (step != 0 && data->number != *lineNumber + step) {
        return stop(i, Format("address gap: line number %u follows %u, a data line is missing",
                              data->number, *lineNumber));
      }
      step = data->number - *lineNumber;
      lineNumber = data->number;
      fields = data->fields;
    } else {
      fields = SplitFields(lines[i]);
    }
    if (shortLine) {
      return stop(*shortLine, Format("short line: %zu bytes where a full line holds %zu",
                                     bytes.size() % layout.lineBytes, layout.lineBytes));
    }
    Parsed<std::vector<uint8_t>> line = DecodeDataLine(fields, layout);
    if (!line.ok()) {
      return stop(i, std::move(line.error));
    }
    if (line.value.size() < layout.lineBytes) {
      shortLine = i;
    }
    bytes.insert(bytes.end(), line.value.begin(), line.value.end());
    lastIndex = i;
    read.lastLine = i;
  }
  return stop(lastIndex, Format("the data holds %zu bytes where the header's start and end "
                                "addresses need %zu",
                                bytes.size(), extents.front().count));
}

// A ".pbf" file: the header is the first line and its data lines follow;
// after them only the header of another program may come.
LoaderPrograms ReadPbf(const TextLines& lines, bool preferWords) {
  LoaderPrograms read;
  std::optional<size_t> headerIndex = FirstNonBlank(lines);
  if (!headerIndex || !IsPbfHeader(lines[*headerIndex])) {
    return Refused(ErrorAt(headerIndex.value_or(0), "no header line (name,start,end,execute)"));
  }
  while (headerIndex) {
    const std::vector<std::string_view> fields = SplitFields(lines[*headerIndex]);
    const Parsed<Header> header = ParseNamedHeader(lines[*headerIndex], fields, 10);
    if (!header.ok()) {
      return Refused(ErrorAt(*headerIndex, header.error));
    }
    DataRead data = ReadDataLines(lines, *headerIndex, std::nullopt, OutputFormat::FormatPbf,
                                  header.value, kPbfLayout, preferWords);
    if (!data.image) {
      return Refused(data.error);
    }
    read.programs.push_back(std::move(*data.image));
    headerIndex.reset();
    for (size_t i = data.lastLine + 1; i < lines.size() && !headerIndex; ++i) {
      if (IsBlank(lines[i])) {
        continue;
      }
      // Any other text after the data means the header's end address is wrong.
      if (!IsPbfHeader(lines[i])) {
        return Refused(ErrorAt(i, "text after the data lines that the end address covers"));
      }
      headerIndex = i;
    }
  }
  return read;
}

Parsed<Header> ParseBasicHeader(OutputFormat format, std::string_view line,
                                std::span<const std::string_view> fields) {
  if (format == OutputFormat::FormatBas) {
    return ParseNamedHeader(line, fields, 0);
  }
  return ParseAddresses(fields, 10);
}

// ".bas" and ".ql": the loader lines may sit inside a larger BASIC program,
// whose other lines are passed over; every line shaped like the header
// starts a program, and each must read completely.
LoaderPrograms ReadBasic(const TextLines& lines, OutputFormat format, bool preferWords) {
  const DataLayout& layout = format == OutputFormat::FormatBas ? kBasLayout : kQlLayout;
  LoaderPrograms read;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<BasicData> data = ParseBasicData(lines[i]);
    if (!data || !IsBasicHeaderLine(lines, i, format, *data)) {
      continue;
    }
    if (data->NumberTooLong()) {
      return Refused(ErrorAt(i, LineNumberTooLong(*data)));
    }
    const Parsed<Header> header = ParseBasicHeader(format, lines[i], data->fields);
    if (!header.ok()) {
      return Refused(ErrorAt(i, header.error));
    }
    DataRead program =
        ReadDataLines(lines, i, data->number, format, header.value, layout, preferWords);
    if (!program.image) {
      return Refused(program.error);
    }
    read.programs.push_back(std::move(*program.image));
    i = program.lastLine;
  }
  if (read.programs.empty()) {
    const char* shape = format == OutputFormat::FormatBas
                            ? "no header line (DATA name,&Hstart,&Hend,&Hexecute)"
                            : "no header line (DATA start,end,execute)";
    return Refused(ErrorAt(FirstNonBlank(lines).value_or(0), shape));
  }
  return read;
}

Parsed<std::vector<uint8_t>> ParsePasByte(std::string_view entry) {
  if (entry.size() != 3 || entry.front() != '$') {
    return {{},
            Format("'%.*s' is not a byte: a byte is written $ and two hexadecimal digits",
                   static_cast<int>(entry.size()), entry.data())};
  }
  return ParseHexBytes(entry.substr(1));
}

// A ".pas" block read from its "inline(" line at `opening` to its ");".
DataRead ReadPasBlock(const TextLines& lines, size_t opening, uint32_t origin) {
  std::vector<uint8_t> bytes;
  std::optional<size_t> shortLine;
  bool continued = true;  // the last data line ended with ','
  size_t lastIndex = opening;
  for (size_t i = lastIndex + 1; i < lines.size(); ++i) {
    const std::string_view text = Trim(lines[i]);
    if (text.empty()) {
      continue;
    }
    if (text == ");") {
      if (bytes.empty()) {
        return {{}, ErrorAt(i, "the inline( block holds no bytes")};
      }
      if (continued) {
        return {{}, ErrorAt(lastIndex, "',' after the last byte of the block")};
      }
      LoadedImage image;
      image.format = OutputFormat::FormatPas;
      image.startAddress = origin;
      image.endAddress = origin + static_cast<uint32_t>(bytes.size()) - 1;
      image.bytes = std::move(bytes);
      return {std::move(image), {}, i};
    }
    if (!continued) {
      return {{}, ErrorAt(lastIndex, "no ',' after the last byte, though more lines follow")};
    }
    if (shortLine) {
      return {{},
              ErrorAt(*shortLine, Format("short line: %zu bytes where a full line holds %zu",
                                         bytes.size() % kPasLineBytes, kPasLineBytes))};
    }
    std::vector<std::string_view> entries = SplitFields(text);
    continued = entries.back().empty();
    if (continued) {
      entries.pop_back();
    }
    if (entries.size() > kPasLineBytes) {
      return {{},
              ErrorAt(i, Format("%zu bytes where a line holds at most %zu", entries.size(),
                                kPasLineBytes))};
    }
    for (const std::string_view entry : entries) {
      const Parsed<std::vector<uint8_t>> byte = ParsePasByte(entry);
      if (!byte.ok()) {
        return {{}, ErrorAt(i, byte.error)};
      }
      bytes.push_back(byte.value.front());
    }
    if (entries.size() < kPasLineBytes) {
      shortLine = i;
    }
    lastIndex = i;
  }
  return {{}, ErrorAt(lastIndex, "the inline( block is not closed by ');'")};
}

// ".pas": blocks of an "inline(" line, lines of "$XX" bytes joined by
// commas, and ");", among the lines of a Pascal program; each block is a
// program at `origin`.
LoaderPrograms ReadPas(const TextLines& lines, uint32_t origin) {
  LoaderPrograms read;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsPasOpening(lines[i])) {
      continue;
    }
    DataRead block = ReadPasBlock(lines, i, origin);
    if (!block.image) {
      return Refused(block.error);
    }
    read.programs.push_back(std::move(*block.image));
    i = block.lastLine;
  }
  if (read.programs.empty()) {
    return Refused(ErrorAt(FirstNonBlank(lines).value_or(0), "no 'inline(' line before the bytes"));
  }
  return read;
}

// The format whose header the text holds: first those whose header must be
// the first line, then the others, each in the table's order.
std::optional<OutputFormat> FormatByHeader(const TextLines& lines) {
  for (const bool headerFirst : {true, false}) {
    for (const LoaderFormat& entry : kLoaderFormats) {
      if (entry.headerFirst == headerFirst && entry.hasHeader(lines)) {
        return entry.format;
      }
    }
  }
  return std::nullopt;
}

// The format whose data lines have the shape of `line`.
std::optional<OutputFormat> FormatByDataLine(std::string_view line) {
  for (const LoaderFormat& entry : kLoaderFormats) {
    if (entry.isDataLine(line)) {
      return entry.format;
    }
  }
  return std::nullopt;
}

// "not a loader file: no .bas, .pbf, .ql or .pas header line".
std::string NotALoaderFile() {
  std::string message = "not a loader file: no ";
  for (size_t i = 0; i < kLoaderFormats.size(); ++i) {
    if (i != 0) {
      message += i + 1 == kLoaderFormats.size() ? " or " : ", ";
    }
    message += kLoaderFormats[i].extension;
  }
  return message + " header line";
}

std::optional<OutputFormat> RecognizeLines(const TextLines& lines) {
  if (const std::optional<OutputFormat> format = FormatByHeader(lines)) {
    return format;
  }
  const std::optional<size_t> first = FirstNonBlank(lines);
  return first ? FormatByDataLine(lines[*first]) : std::nullopt;
}

}  // namespace

LoaderPrograms BasPrograms(const TextLines& lines, const LoaderReadSettings& settings) {
  return ReadBasic(lines, OutputFormat::FormatBas, settings.preferWords);
}

LoaderPrograms PbfPrograms(const TextLines& lines, const LoaderReadSettings& settings) {
  return ReadPbf(lines, settings.preferWords);
}

LoaderPrograms QlPrograms(const TextLines& lines, const LoaderReadSettings& settings) {
  return ReadBasic(lines, OutputFormat::FormatQl, settings.preferWords);
}

LoaderPrograms PasPrograms(const TextLines& lines, const LoaderReadSettings& settings) {
  return ReadPas(lines, settings.pasOrigin);
}

bool HasBasHeader(const TextLines& lines) {
  return HasBasicHeader(lines, OutputFormat::FormatBas);
}

bool HasPbfHeader(const TextLines& lines) {
  const std::optional<size_t> first = FirstNonBlank(lines);
  return first && IsPbfHeader(lines[*first]);
}

bool HasQlHeader(const TextLines& lines) {
  return HasBasicHeader(lines, OutputFormat::FormatQl);
}

bool HasPasHeader(const TextLines& lines) {
  return std::any_of(lines.begin(), lines.end(), IsPasOpening);
}

std::optional<OutputFormat> RecognizeLoaderFormat(std::string_view text) {
  return RecognizeLines(SplitLines(WithoutByteOrderMark(text)));
}

bool LooksLikeLoaderFile(std::string_view text) {
  text = WithoutByteOrderMark(text);
  if (!RecognizeLoaderFormat(text)) {
    return false;
  }
  const TextLines lines = SplitLines(text);
  const std::optional<ControlCharacter> control = FindControlCharacter(lines);
  return !control ||
         RecognizeLines(
             TextLines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(control->line)))
             .has_value();
}

LoaderPrograms ReadLoaderPrograms(std::string_view text, uint32_t pasOrigin,
                                  std::optional<OutputFormat> formatHint, bool preferWords) {
  const bool byteOrderMark = text.starts_with(kByteOrderMark);
  const TextLines lines = SplitLines(WithoutByteOrderMark(text));
  if (const std::optional<ControlCharacter> control = FindControlCharacter(lines)) {
    return Refused(ErrorAt(control->line, ShownByte(control->character) +
                                              " in the line: a loader file is plain text"));
  }
  std::optional<OutputFormat> format = formatHint && LoaderFormatOf(*formatHint).hasHeader(lines)
                                           ? formatHint
                                           : RecognizeLines(lines);
  if (!format) {
    format = formatHint;
  }
  if (!format) {
    return Refused({1, NotALoaderFile()});
  }
  LoaderPrograms read = LoaderFormatOf(*format).read(lines, {pasOrigin, preferWords});
  read.byteOrderMarkSkipped = byteOrderMark;
  return read;
}

LoaderReadResult ReadLoaderImage(std::string_view text, uint32_t pasOrigin,
                                 std::optional<OutputFormat> formatHint, bool preferWords) {
  LoaderPrograms read = ReadLoaderPrograms(text, pasOrigin, formatHint, preferWords);
  if (read.programs.empty()) {
    return {std::nullopt, std::move(read.error)};
  }
  return {std::move(read.programs.front()), {}};
}

}  // namespace hd61700
