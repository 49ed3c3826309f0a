#pragma once

#include <string>
#include <string_view>

#include "common/file_handle.h"

namespace hd61700 {

// The one writer of output text files: every "\n" becomes "\r\n". Write
// errors are ignored, as the output formats ask.
class TextFile {
 public:
  bool Create(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(std::string_view text);
  // Moves back to the start so that a line can be overwritten in place.
  bool Rewind();
  void Close();

 private:
  FileHandle file_;
};

}  // namespace hd61700
