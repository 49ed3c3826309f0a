#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_util.h"
#include "output/loader_formats.h"

namespace hd61700 {

// The text's lines (`TextLines`).
TextLines SplitLines(std::string_view text);

// No control characters other than tab, carriage return, line feed and a
// closing Ctrl-Z: a text file rather than raw bytes.
bool IsPlainText(std::string_view text);

// The index of the first line holding a control character other than a tab,
// and that character.
struct ControlCharacter {
  size_t line = 0;
  char character = 0;
};
std::optional<ControlCharacter> FindControlCharacter(const TextLines& lines);

// A byte as a message shows it: printable ones quoted, others by their code.
std::string ShownByte(char c);

// Without the spaces and tabs around it; an empty result still points into
// the text, so offsets taken from it stay valid.
std::string_view Trim(std::string_view text);
bool IsBlank(std::string_view line);
std::optional<size_t> FirstNonBlank(const TextLines& lines);

// The comma-separated fields of a text, each trimmed; a trailing comma gives
// an empty last field.
std::vector<std::string_view> SplitFields(std::string_view text);

// A value read from the text, or the message why it could not be read.
template <typename T>
struct Parsed {
  T value{};
  std::string error;  // empty when the value was read
  bool ok() const { return error.empty(); }
};

// Pairs of hexadecimal digits (either case) as bytes.
Parsed<std::vector<uint8_t>> ParseHexBytes(std::string_view digits);

// Digits in `base` (10 or 16) up to `limit`; `what` names the field in the
// messages.
Parsed<uint32_t> ParseNumber(std::string_view digits, unsigned base, uint32_t limit,
                             std::string_view what);

// A number the way BASIC reads it: hexadecimal after "&H", else decimal.
Parsed<uint32_t> ParseBasicNumber(std::string_view field, uint32_t limit, std::string_view what);

// The most digits a BASIC line number of a loader line may have.
constexpr size_t kMaxLineNumberDigits = 9;

// A numbered BASIC line holding a DATA statement. A line number longer than
// `kMaxLineNumberDigits` keeps the line's shape but no number: the reader
// reports it.
struct BasicData {
  uint32_t number = 0;
  size_t numberDigits = 0;
  std::vector<std::string_view> fields;
  bool NumberTooLong() const { return numberDigits > kMaxLineNumberDigits; }
};

std::optional<BasicData> ParseBasicData(std::string_view line);

// The shape of a header line, before its numbers are read: ".bas" has a name
// and three addresses, the first after "&H"; ".ql" three numbers.
bool IsBasicHeader(OutputFormat format, const BasicData& data);

// Whether the line at `index`, read as `data`, is a ".bas" header, or a
// ".ql" header followed by a DATA line (three numbers alone are too common in
// BASIC programs).
bool IsBasicHeaderLine(const TextLines& lines, size_t index, OutputFormat format,
                       const BasicData& data);

// Whether some line is a header line of `format`.
bool HasBasicHeader(const TextLines& lines, OutputFormat format);

// A ".pbf" header: a line that is no BASIC line, with a name and three
// decimal numbers.
bool IsPbfHeader(std::string_view line);

// The line that opens a ".pas" block.
bool IsPasOpening(std::string_view line);

}  // namespace hd61700
