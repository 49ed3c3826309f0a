#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_handle.h"

namespace hd61700 {

// A source or include file read as untranslated bytes, a block at a time;
// each line is handed out as a view of the block, without a copy.
// Once the end of the file or a Ctrl-Z byte has been met, every further read
// reports the end.
class SourceReader {
 public:
  // The bytes of a line, its line end included, at most.
  static constexpr size_t kMaxLineBytes = 256;

  // Reads `file` from its start; false when there is none.
  bool Open(FileHandle file);
  bool IsOpen() const { return file_ != nullptr; }
  // Back to the first byte for the next pass.
  bool Rewind();
  void Close() { file_.reset(); }

  enum Result { LineRead = 0, EndOfFile = 2, LineTooLong = 3, NulByte = 4 };
  struct Line {
    Result result = EndOfFile;
    std::string_view text;  // valid until the next FetchLine
  };
  // Reads the next line; its text leaves out the line end. A line ends at a
  // line feed, at a carriage return that no line feed follows, or at the end
  // of the file; the carriage return of a CR LF pair is dropped. Every byte
  // read, that carriage return included, counts toward the limit of 256 per
  // line. A NUL byte stops the read with NulByte, the rest of its line
  // unread.
  Line FetchLine();

 private:
  // True when a byte is left past the read position or more could be read.
  bool HasByte() { return next_ < filled_ || ReadMore(); }
  bool ReadMore();
  // Looks at the next byte without taking it.
  bool LineFeedFollows() { return HasByte() && block_[next_] == '\n'; }
  // Steps over the bytes up to the next line end, NUL or Ctrl-Z that the
  // block holds, at most `room` of them; returns how many.
  size_t SkipPlainRun(size_t room);
  Line LineOf(Result result, size_t length) const {
    return {result, std::string_view(block_.get() + lineStart_, length)};
  }

  FileHandle file_;
  bool ended_ = false;
  // The current line from its first byte on, then what has been read
  // beyond it; a line's text is a view of the block.
  std::unique_ptr<char[]> block_;
  size_t lineStart_ = 0;  // where the line being read begins in the block
  size_t next_ = 0;       // the next byte to take from the block
  size_t filled_ = 0;     // the bytes the block holds
};

}  // namespace hd61700
