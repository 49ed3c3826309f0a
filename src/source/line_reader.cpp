#include "source/line_reader.h"

namespace hd61700 {

namespace {
constexpr int kMaxLineBytes = 256;
constexpr int kEndOfFileByte = 26;
}  // namespace

bool SourceReader::Open(const std::string& path) {
  file_ = OpenFile(path, "rb");
  ended_ = false;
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
    if (byte == '\n') {
      return LineRead;
    }
    if (byte == EOF || byte == kEndOfFileByte) {
      ended_ = true;
      return EndOfFile;
    }
    if (byte != '\r') {
      line += static_cast<char>(byte);
    }
  }
  return LineTooLong;
}

}  // namespace hd61700
