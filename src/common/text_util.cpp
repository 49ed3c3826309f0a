/*
 * Small text helpers that work byte by byte and take no account of the locale's letters. The
 * trimming and Take functions copy nothing: they return views into the caller's text, which must
 * outlive them, and the Take functions also move the caller's view past what they took, so
 * repeated calls walk through a text. The Append functions add to a string the caller owns, and
 * the others build a new one.
 */
#include "common/text_util.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace hd61700 {

namespace {
constexpr size_t kMaxUpperCopy = 256;
}  // namespace

std::string CopyUpper(std::string_view text) {
  if (text.size() > kMaxUpperCopy) {
    return {};
  }
  std::string upper(text);
  for (char& c : upper) {
    c = UpperCase(c);
  }
  return upper;
}

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const size_t nameStart = name.find_last_of("\\/") + 1;  // npos + 1 is 0
  const size_t dot = name.rfind('.');
  // A dot before the file name belongs to a folder: in "a.b/c" the name starts at 4 and the dot is
  // at 1, so ".lst" is appended and gives "a.b/c.lst".
  const size_t end = dot == std::string_view::npos || dot < nameStart ? name.size() : dot;
  std::string result(name.substr(0, end));
  result += extension;
  return result;
}

std::string ShowControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control character
    // below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      AppendHex(shown, byte, 2);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text.append(part);
  }
  return text;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up its argument list, so measuring the length needs a copy of its
  // own.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) {
    // The size counts the terminating NUL, which lands on the string's own terminator. A negative
    // length, vsnprintf's error, leaves the text empty.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  }
  va_end(args);
  return text;
}

void AppendHex(std::string& text, uint32_t value, size_t digits) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  constexpr size_t kMaxDigits = 8;
  char buffer[kMaxDigits];
  size_t length = 0;
  // Digits fill the buffer from its end, the lowest first, and at least one is written, so 0 gives
  // "0". For 0x1F with 4 digits the loop stores F, 1, 0, 0 and the text gets "001F". Zeros beyond
  // the eighth digit are added below.
  do {
    buffer[kMaxDigits - ++length] = kHexDigits[value & 0xF];
    value >>= 4;
  } while (value != 0 || length < std::min(digits, kMaxDigits));
  if (length < digits) {
    text.append(digits - length, '0');
  }
  text.append(buffer + kMaxDigits - length, length);
}

void AppendDecimal(std::string& text, uint32_t value, size_t digits) {
  // The largest 32-bit value, 4294967295, has exactly ten digits, so to_chars cannot run out of
  // room.
  char buffer[10];
  char* last = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
  const auto length = static_cast<size_t>(last - std::begin(buffer));
  if (length < digits) {
    text.append(digits - length, '0');
  }
  text.append(std::begin(buffer), last);
}

void AppendPadded(std::string& text, std::string_view field, size_t width) {
  text += field;
  if (field.size() < width) {
    text.append(width - field.size(), ' ');
  }
}

std::string_view TrimCommandText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view TakeWord(std::string_view& text) {
  text = TrimCommandText(text);
  const size_t end = text.find_first_of(" \t");
  const std::string_view word = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : TrimCommandText(text.substr(end));
  return word;
}

std::string_view TakeLine(std::string_view& text) {
  const size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  if (end == std::string_view::npos) {
    text = {};
  } else {
    // CR LF is taken as one end, or "a\r\nb" would give an empty line between "a" and "b".
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
  }
  return line;
}

}  // namespace hd61700
