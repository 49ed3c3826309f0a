#include "common/text_util.h"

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
  const size_t dot = name.rfind('.');
  std::string result(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
  result += extension;
  return result;
}

}  // namespace hd61700
