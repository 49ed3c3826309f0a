#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/file_handle.h"

namespace hd61700 {

// How a file reaches its name.
enum class WriteMode : uint8_t {
  // Written beside the target under a temporary name and renamed over it
  // once complete, so that a failed run leaves the previous file intact.
  ReplaceWhenComplete,
  // Written straight into the target, which keeps whatever got written when
  // the run fails (the listing shows the failing line that way).
  InPlace,
};

// The one writer of output text files: every "\n" becomes "\r\n", every
// write is checked, and the target is replaced only when the file is
// complete. A file that is not closed is abandoned.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { Abandon(); }

  bool Create(const std::string& path, WriteMode mode = WriteMode::ReplaceWhenComplete);
  bool IsOpen() const { return file_ != nullptr; }
  // A failure is remembered and reported by Flush and Close.
  void Write(std::string_view text);
  // Moves back to the start so that a line can be overwritten in place.
  bool Rewind();
  // True when every byte written so far has reached the file.
  bool Flush();
  // Completes the file and gives it its name. False when a write, the close
  // or the rename failed; a replaced target is then left as it was.
  bool Close();
  // Drops the file: a temporary file is removed and the target left as it
  // was; a file written in place keeps everything written to it.
  void Abandon();

 private:
  bool OpenTemporaryBeside(const std::filesystem::path& target);
  bool WritePending();

  FileHandle file_;
  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty when written in place
  std::string pending_;              // translated text not yet handed to the file
  bool failed_ = false;
};

}  // namespace hd61700
