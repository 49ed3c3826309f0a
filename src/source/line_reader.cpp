#include "source/line_reader.h"

#include <filesystem>
#include <system_error>

namespace hd61700 {

namespace {
constexpr int kMaxLineBytes = 256;
constexpr int kEndOfFileByte = 26;
}  // namespace

// Only a regular file is read: a directory reads as empty on some systems,
// a pipe or terminal may block and cannot be read a second time, and output
// files are named after the source. A name holding a NUL byte would open a
// different file.
bool SourceReader::Open(const std::string& path) {
  file_.reset();
  ended_ = false;
  std::error_code error;
  if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  file_ = OpenFile(path, "rb");
  return file_ != nullptr;
}

bool SourceReader::Rewind() {
  ended_ = false;
  return file_ && std::fseek(file_.get(), 0, SEEK_SET) == 0;
}

SourceReader::Result SourceReader::FetchLine(std::string& line) {
  line.clear();
  if (ended_ || !file_) {
    return EndOfFile;
  }
  for (int count = 0; count < kMaxLineBytes; ++count) {
    const int byte = std::getc(file_.get());
    if (byte == '\n' || (byte == '\r' && !LineFeedFollows())) {
      return LineRead;
    }
    if (byte == EOF || byte == kEndOfFileByte) {
      ended_ = true;
      return EndOfFile;
    }
    if (byte == '\0') {
      return NulByte;
    }
    if (byte != '\r') {
      line += static_cast<char>(byte);
    }
  }
  return LineTooLong;
}

bool SourceReader::LineFeedFollows() {
  const int next = std::getc(file_.get());
  if (next != EOF) {
    std::ungetc(next, file_.get());
  }
  return next == '\n';
}

}  // namespace hd61700
