#pragma once

#include <string>

#include "common/file_handle.h"

namespace hd61700 {

// A source or include file read as untranslated bytes. Once the end of the
// file or a Ctrl-Z byte has been met, every further read reports the end.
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
  // Looks at the next byte without taking it.
  bool LineFeedFollows();

  FileHandle file_;
  bool ended_ = false;
};

}  // namespace hd61700
