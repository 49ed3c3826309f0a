#include "common/text_file.h"

namespace hd61700 {

bool TextFile::Create(const std::string& path) {
  file_ = OpenFile(path, "wb");
  return file_ != nullptr;
}

void TextFile::Write(std::string_view text) {
  if (!file_) {
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::fwrite(text.data() + start, 1, end - start, file_.get());
    if (newline == std::string_view::npos) {
      break;
    }
    std::fwrite("\r\n", 1, 2, file_.get());
    start = newline + 1;
  }
}

bool TextFile::Rewind() {
  return file_ && std::fseek(file_.get(), 0, SEEK_SET) == 0;
}

void TextFile::Close() {
  file_.reset();
}

}  // namespace hd61700
