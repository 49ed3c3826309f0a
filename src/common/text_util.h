#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hd61700 {

// Upper-case copy used before every comparison with a fixed table: only the
// letters a to z change, every other byte is kept. Absent, empty or overlong
// texts (more than 256 characters) give an empty copy.
std::string CopyUpper(std::string_view text);

constexpr char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when `text` begins with `upperPrefix` in either case of its letters.
constexpr bool StartsWithUpper(std::string_view text, std::string_view upperPrefix) {
  if (text.size() < upperPrefix.size()) {
    return false;
  }
  for (size_t i = 0; i < upperPrefix.size(); ++i) {
    if (UpperCase(text[i]) != upperPrefix[i]) {
      return false;
    }
  }
  return true;
}

// True when `text` equals `upper` in either case of its letters.
constexpr bool EqualsUpper(std::string_view text, std::string_view upper) {
  return text.size() == upper.size() && StartsWithUpper(text, upper);
}

// True when `text` ends with `upperSuffix` in either case of its letters: a
// file name's extension (".BIN").
constexpr bool EndsWithUpper(std::string_view text, std::string_view upperSuffix) {
  return text.size() >= upperSuffix.size() &&
         EqualsUpper(text.substr(text.size() - upperSuffix.size()), upperSuffix);
}

// Replaces the text from the last "." of the file name (after the last "\"
// or "/") to the end by `extension`, or appends it when the file name holds
// no ".". A dot in a folder name never counts, so the result stays in the
// same folder.
// A line of a command or test file without its blanks (and a CR left by a
// CR LF line end) at either end.
std::string_view TrimCommandText(std::string_view text);
// The next blank-separated word of `text`, taken off its front; `text`
// keeps the trimmed rest.
std::string_view TakeWord(std::string_view& text);

// The UTF-8 byte-order mark some editors put before a text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `text` without the byte-order mark it may begin with.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

// The next line of `text`, taken off its front without its end: a line
// ends at LF, at CR LF or at a CR alone.
std::string_view TakeLine(std::string_view& text);

std::string ReplaceExtension(std::string_view name, std::string_view extension);

// `text` with each control character (a NUL, a line end, a tab, DEL) shown
// as \xNN, so that text taken from an input can stand in a one-line
// message; every other byte is kept.
std::string ShowControls(std::string_view text);

// The texts one after another. Appending keeps GCC 12's -Wrestrict quiet
// where operator+ chains of temporaries set it off.
std::string Joined(std::initializer_list<std::string_view> parts);

// printf-style formatting into a string, for messages. The format is always
// a literal of the code: text from an input goes in as an argument.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writers of the fixed output formats; each appends to `text` without
// allocating once `text` has grown to its working size.

// Upper-case hexadecimal with at least `digits` digits, zero-filled.
void AppendHex(std::string& text, uint32_t value, size_t digits);
// Decimal with at least `digits` digits, zero-filled.
void AppendDecimal(std::string& text, uint32_t value, size_t digits = 1);
// `field`, then blanks up to `width` characters; a longer field is kept whole.
void AppendPadded(std::string& text, std::string_view field, size_t width);

}  // namespace hd61700
