/*
 * Replaces a file's content with the given bytes, unchanged.
 */
#include "common/raw_file.h"

#include "common/file_handle.h"

namespace hd61700 {

bool WriteRawFile(const std::string& path, std::string_view bytes) {
  FileHandle file = OpenFile(path, "wb");
  if (!file) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Closing flushes buffered bytes, so its failure counts too; release() prevents a second close.
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace hd61700
