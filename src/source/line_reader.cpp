#include "source/line_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace hd61700 {

namespace {
constexpr int kMaxLineBytes = 256;
constexpr int kEndOfFileByte = 26;
constexpr size_t kBlockBytes = 16 * 1024;

// The bytes that end a line or stop its reading.
constexpr std::array<bool, 256> StopBytes() {
  std::array<bool, 256> stops{};
  for (const unsigned char c : {'\n', '\r', '\0', static_cast<char>(kEndOfFileByte)}) {
    stops[c] = true;
  }
  return stops;
}

constexpr std::array<bool, 256> kStopsPlainRun = StopBytes();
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
  if (!file_) {
    return false;
  }
  block_ = std::make_unique<char[]>(kBlockBytes);
  next_ = filled_ = 0;
  return true;
}

bool SourceReader::Rewind() {
  ended_ = false;
  next_ = filled_ = 0;
  return file_ && std::fseek(file_.get(), 0, SEEK_SET) == 0;
}

SourceReader::Result SourceReader::FetchLine(std::string& line) {
  line.clear();
  if (ended_ || !file_) {
    return EndOfFile;
  }
  int count = 0;
  while (count < kMaxLineBytes) {
    if (!HasByte()) {
      ended_ = true;
      return EndOfFile;
    }
    const size_t taken = TakePlainRun(line, static_cast<size_t>(kMaxLineBytes - count));
    count += static_cast<int>(taken);
    if (taken != 0) {
      continue;
    }
    const int byte = TakeByte();
    ++count;
    if (byte == '\n' || (byte == '\r' && !LineFeedFollows())) {
      return LineRead;
    }
    if (byte == kEndOfFileByte) {
      ended_ = true;
      return EndOfFile;
    }
    if (byte == '\0') {
      return NulByte;
    }
  }
  return LineTooLong;
}

// Appends the bytes up to the next line end, NUL or Ctrl-Z that the block
// holds, at most `room` of them, in one go.
size_t SourceReader::TakePlainRun(std::string& line, size_t room) {
  const size_t limit = std::min(filled_, next_ + room);
  size_t end = next_;
  while (end < limit && !kStopsPlainRun[static_cast<unsigned char>(block_[end])]) {
    ++end;
  }
  line.append(block_.get() + next_, end - next_);
  const size_t taken = end - next_;
  next_ = end;
  return taken;
}

bool SourceReader::ReadBlock() {
  next_ = 0;
  filled_ = std::fread(block_.get(), 1, kBlockBytes, file_.get());
  return filled_ != 0;
}

}  // namespace hd61700
