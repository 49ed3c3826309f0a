#include "source/line_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hd61700 {

namespace {
constexpr int kEndOfFileByte = 26;
constexpr size_t kBlockBytes = 16 * 1024;

// The bytes that end a line or stop its reading.
constexpr std::array<bool, 256> StopTable() {
  std::array<bool, 256> stops{};
  for (const char c : {'\n', '\r', '\0', static_cast<char>(kEndOfFileByte)}) {
    stops[static_cast<unsigned char>(c)] = true;
  }
  return stops;
}
constexpr std::array<bool, 256> kStops = StopTable();
}  // namespace

bool SourceReader::Open(FileHandle file) {
  file_ = std::move(file);
  ended_ = false;
  if (!file_) {
    return false;
  }
  // One byte more than is ever filled: room for SkipPlainRun's end mark.
  block_ = std::make_unique<char[]>(kBlockBytes + 1);
  lineStart_ = next_ = filled_ = 0;
  return true;
}

bool SourceReader::Rewind() {
  ended_ = false;
  lineStart_ = next_ = filled_ = 0;
  return file_ && std::fseek(file_.get(), 0, SEEK_SET) == 0;
}

SourceReader::Line SourceReader::FetchLine() {
  if (ended_ || !file_) {
    return {};
  }
  lineStart_ = next_;
  size_t length = 0;  // of the text: a carriage return can only come last
  int count = 0;
  while (count < static_cast<int>(kMaxLineBytes)) {
    if (!HasByte()) {
      ended_ = true;
      return LineOf(EndOfFile, length);
    }
    const size_t skipped = SkipPlainRun(kMaxLineBytes - static_cast<size_t>(count));
    if (skipped != 0) {
      count += static_cast<int>(skipped);
      length += skipped;
      continue;
    }
    const char byte = block_[next_++];
    ++count;
    if (byte == '\n' || (byte == '\r' && !LineFeedFollows())) {
      return LineOf(LineRead, length);
    }
    if (byte == kEndOfFileByte) {
      ended_ = true;
      return LineOf(EndOfFile, length);
    }
    if (byte == '\0') {
      return LineOf(NulByte, length);
    }
  }
  return LineOf(LineTooLong, length);
}

// A stop byte put just past the bytes that may be taken ends the scan, so
// that the loop over every byte of the source tests one condition; the byte
// it covers is put back.
size_t SourceReader::SkipPlainRun(size_t room) {
  char* const first = block_.get() + next_;
  const size_t available = std::min(filled_ - next_, room);
  const char covered = first[available];
  first[available] = '\n';
  size_t length = 0;
  while (!kStops[static_cast<unsigned char>(first[length])]) {
    ++length;
  }
  first[available] = covered;
  next_ += length;
  return length;
}

// Moves the current line to the front of the block and fills the room
// behind it; a line (at most 257 bytes with the look-ahead) always fits.
bool SourceReader::ReadMore() {
  std::memmove(block_.get(), block_.get() + lineStart_, filled_ - lineStart_);
  next_ -= lineStart_;
  filled_ -= lineStart_;
  lineStart_ = 0;
  const size_t read = std::fread(block_.get() + filled_, 1, kBlockBytes - filled_, file_.get());
  filled_ += read;
  return read != 0;
}

}  // namespace hd61700
