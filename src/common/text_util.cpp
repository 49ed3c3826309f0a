#include "common/text_util.h"

#include <cstdarg>
#include <cstdio>

namespace hd61700 {

namespace {
constexpr size_t kMaxUpperCopy = 256;
}

std::string CopyUpper(std::string_view text) {
  if (text.size() > kMaxUpperCopy) {
    return {};
  }
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const size_t nameStart = name.find_last_of("\\/") + 1;  // npos + 1 is 0
  const size_t dot = name.rfind('.');
  const size_t end = dot == std::string_view::npos || dot < nameStart ? name.size() : dot;
  std::string result(name.substr(0, end));
  result += extension;
  return result;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) {
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  }
  va_end(args);
  return text;
}

}  // namespace hd61700
