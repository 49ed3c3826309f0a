/*
 * Turns loader text into lines, fields and numbers, and tells by shape which lines are headers or
 * data. Lines and fields are views into the caller's text, so that text must outlive them. The
 * shape tests look at little more than field counts and first characters, which lets a damaged
 * line still be recognised and then fail with a precise message in the strict parsers. Those
 * parsers return either a value or an error text; the caller adds the line number.
 */
#include "loader/loader_text.h"

#include <algorithm>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr char kCtrlZ = 26;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit of either case, 16 for any other byte.
unsigned DigitValue(char c) {
  if (IsDigit(c)) {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  return 16;
}

// Without a Ctrl-Z, `find` gives `npos` and `substr` keeps the whole text.
std::string_view TextBeforeCtrlZ(std::string_view text) {
  return text.substr(0, text.find(kCtrlZ));
}

// The cast matters where `char` is signed: bytes from 0x80 up would be negative there and count as
// control characters.
bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

std::string ShownByte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code < 0x7F ? Format("'%c'", c) : Format("byte &H%02X", code);
}

// A final line end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b". Blank lines stay in the
// list so that an index plus one is still the line number in the text.
TextLines SplitLines(std::string_view text) {
  text = TextBeforeCtrlZ(text);
  TextLines lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      // Only one '\r' belongs to the line end; any other stays in the line, where
      // `FindControlCharacter` finds it.
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Accepts '\r' anywhere, unlike `FindControlCharacter`, which works on lines whose ends are
// already removed.
bool IsPlainText(std::string_view text) {
  const std::string_view content = TextBeforeCtrlZ(text);
  return std::none_of(content.begin(), content.end(),
                      [](char c) { return IsControl(c) && c != '\t' && c != '\r' && c != '\n'; });
}

std::optional<ControlCharacter> FindControlCharacter(const TextLines& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto found = std::find_if(lines[i].begin(), lines[i].end(),
                                    [](char c) { return IsControl(c) && c != '\t'; });
    if (found != lines[i].end()) {
      return ControlCharacter{i, *found};
    }
  }
  return std::nullopt;
}

// The result always points into `text`, even when empty; `ParseNamedHeader` subtracts such
// pointers to cut out a program name with its commas.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return text.substr(text.size());  // still inside the text, for offsets
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsBlank(std::string_view line) {
  return Trim(line).empty();
}

std::optional<size_t> FirstNonBlank(const TextLines& lines) {
  const auto line = std::find_if_not(lines.begin(), lines.end(), IsBlank);
  if (line == lines.end()) {
    return std::nullopt;
  }
  return static_cast<size_t>(line - lines.begin());
}

// Gives one field more than there are commas, so the result is never empty. "$01,$02," yields a
// third, empty field, by which `ReadPasBlock` sees that the block continues.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = text.find(',');
    fields.push_back(Trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) {
      return fields;
    }
    text.remove_prefix(comma + 1);
  }
}

// On success there is at least one byte, which lets `ReadPasBlock` take the front one unchecked. A
// bad digit is reported ahead of an odd count, so "1G3" names the 'G'.
Parsed<std::vector<uint8_t>> ParseHexBytes(std::string_view digits) {
  const auto bad =
      std::find_if(digits.begin(), digits.end(), [](char c) { return DigitValue(c) == 16; });
  if (bad != digits.end()) {
    return {{}, "bad hexadecimal digit " + ShownByte(*bad)};
  }
  if (digits.empty()) {
    return {{}, "no hexadecimal digits where bytes belong"};
  }
  if (digits.size() % 2 != 0) {
    return {{}, Format("odd number of hexadecimal digits (%zu)", digits.size())};
  }
  std::vector<uint8_t> bytes;
  for (size_t k = 0; k < digits.size(); k += 2) {
    bytes.push_back(static_cast<uint8_t>(DigitValue(digits[k]) * 16 + DigitValue(digits[k + 1])));
  }
  return {bytes, {}};
}

// `limit` must be at least `base` - 1, or `limit - digit` could wrap.
Parsed<uint32_t> ParseNumber(std::string_view digits, unsigned base, uint32_t limit,
                             std::string_view what) {
  const std::string field(what);
  if (digits.empty()) {
    return {0, "no digits in the " + field};
  }
  uint32_t value = 0;
  for (const char c : digits) {
    const unsigned digit = DigitValue(c);
    // `DigitValue` gives 16 for a byte that is no digit, so this one test refuses it in either
    // base.
    if (digit >= base) {
      return {0, Format("bad %s digit %s in the %s", base == 16 ? "hexadecimal" : "decimal",
                        ShownByte(c).c_str(), field.c_str())};
    }
    // Tested before multiplying, so `value` never exceeds `limit` or wraps. With limit 65535 and
    // 6553 read so far, a 5 passes (65530 / 10 = 6553) but a 6 does not (65529 / 10 = 6552).
    if (value > (limit - digit) / base) {
      return {0, base == 16 ? Format("the %s is above &H%X", field.c_str(), limit)
                            : Format("the %s is above %u", field.c_str(), limit)};
    }
    value = value * base + digit;
  }
  return {value, {}};
}

Parsed<uint32_t> ParseBasicNumber(std::string_view field, uint32_t limit, std::string_view what) {
  if (StartsWithUpper(field, "&H")) {
    return ParseNumber(field.substr(2), 16, limit, what);
  }
  return ParseNumber(field, 10, limit, what);
}

// No blank is needed around DATA: "10DATA01,01" has number 10 and fields "01" and "01". Callers
// must check `NumberTooLong` before using `number`, which is not computed for an overlong one.
std::optional<BasicData> ParseBasicData(std::string_view line) {
  line = Trim(line);
  const size_t digits =
      static_cast<size_t>(std::find_if_not(line.begin(), line.end(), IsDigit) - line.begin());
  if (digits == 0) {
    return std::nullopt;
  }
  const std::string_view statement = Trim(line.substr(digits));
  if (!StartsWithUpper(statement, "DATA")) {
    return std::nullopt;
  }
  BasicData data;
  data.numberDigits = digits;
  if (!data.NumberTooLong()) {
    for (const char c : line.substr(0, digits)) {
      data.number = data.number * 10 + static_cast<uint32_t>(c - '0');
    }
  }
  data.fields = SplitFields(statement.substr(4));
  return data;
}

bool IsBasicHeader(OutputFormat format, const BasicData& data) {
  const std::vector<std::string_view>& fields = data.fields;
  if (format == OutputFormat::FormatBas) {
    // Counting from the end finds the start address even when the program name contains commas.
    return fields.size() >= 4 && StartsWithUpper(fields[fields.size() - 3], "&H");
  }
  return fields.size() == 3 && std::all_of(fields.begin(), fields.end(), [](std::string_view f) {
           return !f.empty() && IsDigit(f.front());
         });
}

bool IsBasicHeaderLine(const TextLines& lines, size_t index, OutputFormat format,
                       const BasicData& data) {
  if (!IsBasicHeader(format, data)) {
    return false;
  }
  if (format == OutputFormat::FormatBas) {
    return true;
  }
  // Three groups of a short ".ql" data line can look just like a header, so a header also needs a
  // DATA line as the next line that is not blank.
  const auto next = std::find_if_not(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                     lines.end(), IsBlank);
  return next != lines.end() && ParseBasicData(*next).has_value();
}

bool HasBasicHeader(const TextLines& lines, OutputFormat format) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<BasicData> data = ParseBasicData(lines[i]);
    if (data && IsBasicHeaderLine(lines, i, format, *data)) {
      return true;
    }
  }
  return false;
}

bool IsPbfHeader(std::string_view line) {
  // Without this, "10 DATA 1,2,3,4" would pass as a header named "10 DATA 1".
  if (ParseBasicData(line)) {
    return false;
  }
  const std::vector<std::string_view> fields = SplitFields(line);
  return fields.size() >= 4 && std::all_of(fields.end() - 3, fields.end(), [](std::string_view f) {
           return !f.empty() && IsDigit(f.front());
         });
}

// Blanks may surround the "(", but bytes on the same line make it no opening.
bool IsPasOpening(std::string_view line) {
  const std::string_view text = Trim(line);
  return StartsWithUpper(text, "INLINE") && Trim(text.substr(6)) == "(";
}

namespace {

bool IsBasicDataLine(std::string_view line, size_t fieldCount) {
  const std::optional<BasicData> data = ParseBasicData(line);
  return data && data->fields.size() == fieldCount;
}

}  // namespace

// The bytes and the checksum.
bool IsBasDataLine(std::string_view line) {
  return IsBasicDataLine(line, 2);
}

// The groups of a full line.
bool IsQlDataLine(std::string_view line) {
  return IsBasicDataLine(line, kQlLineBytes / kQlGroupBytes);
}

// A "$" byte, the only start no BASIC line has.
bool IsPasDataLine(std::string_view line) {
  return Trim(line).starts_with('$');
}

// Hexadecimal bytes and a decimal checksum, on a line that is no BASIC line.
bool IsPbfDataLine(std::string_view line) {
  if (ParseBasicData(line)) {
    return false;
  }
  const std::vector<std::string_view> fields = SplitFields(Trim(line));
  // Only first characters are tested here; `DecodeSummedLine` checks the rest.
  return fields.size() == 2 && !fields[0].empty() && DigitValue(fields[0].front()) != 16 &&
         !fields[1].empty() && IsDigit(fields[1].front());
}

}  // namespace hd61700
