#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "common/file_handle.h"

namespace hd61700 {

// A source or include file read as untranslated bytes, a block at a time.
// Once the end of the file or a Ctrl-Z byte has been met, every further read
// reports the end.
class SourceReader {
 public:
  // False unless `path` names a regular file that opens for reading.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Back to the first byte for the next pass.
  bool Rewind();
  void Close() { file_.reset(); }

  enum Result { LineRead = 0, EndOfFile = 2, LineTooLong = 3, NulByte = 4 };
  // Reads the next line without its line end into `line`. A line ends at a
  // line feed, at a carriage return that no line feed follows, or at the end
  // of the file; the carriage return of a CR LF pair is dropped. Every byte
  // read, that carriage return included, counts toward the limit of 256 per
  // line. A NUL byte stops the read with NulByte, the rest of its line
  // unread.
  Result FetchLine(std::string& line);

 private:
  // The next byte, or EOF at the end of the file (or when it cannot be read).
  int TakeByte() { return HasByte() ? static_cast<unsigned char>(block_[next_++]) : EOF; }
  // True when a byte is left in the block or a new block could be read.
  bool HasByte() { return next_ < filled_ || ReadBlock(); }
  bool ReadBlock();
  size_t TakePlainRun(std::string& line, size_t room);
  // Looks at the next byte without taking it.
  bool LineFeedFollows() { return HasByte() && block_[next_] == '\n'; }

  FileHandle file_;
  bool ended_ = false;
  std::unique_ptr<char[]> block_;
  size_t next_ = 0;    // the next byte to take from the block
  size_t filled_ = 0;  // the bytes the block holds
};

}  // namespace hd61700
