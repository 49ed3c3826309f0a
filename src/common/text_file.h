#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace hd61700
