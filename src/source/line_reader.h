#pragma once

#include <string>

#include "common/file_handle.h"

namespace hd61700 {

// A source or include file read as untranslated bytes. Once the end of the
// file or a Ctrl-Z byte has been met, every further read reports the end.
class SourceReader {
 public:
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Back to the first byte for the next pass.
  bool Rewind();
  void Close() { file_.reset(); }

  enum Result { LineRead = 0, EndOfFile = 2, LineTooLong = 3 };
  // Reads the next line without its line end into `line` (carriage returns
  // dropped). Every byte read counts toward the limit of 256 per line.
  Result FetchLine(std::string& line);

 private:
  FileHandle file_;
  bool ended_ = false;
};

}  // namespace hd61700
