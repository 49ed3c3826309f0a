#include "common/source_files.h"

#include <filesystem>
#include <system_error>

namespace hd61700 {

bool DiskFiles::Exists(const std::string& path) const {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

FileHandle DiskFiles::OpenRegular(const std::string& path) const {
  std::error_code error;
  if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, error)) {
    return nullptr;
  }
  return OpenFile(path, "rb");
}

const SourceFiles& Disk() {
  static const DiskFiles disk;
  return disk;
}

void MemoryFiles::Put(std::string path, std::string content) {
  files_.insert_or_assign(std::move(path), std::move(content));
}

bool MemoryFiles::Exists(const std::string& path) const {
  return files_.contains(path);
}

// The stream reads the content in place: it stays unchanged while the
// files are in use, as an assembly's files are.
FileHandle MemoryFiles::OpenRegular(const std::string& path) const {
  const auto found = files_.find(path);
  if (found == files_.end()) {
    return nullptr;
  }
  const std::string& content = found->second;
  // A stream over no bytes needs a buffer to point at all the same; a
  // stream opened for reading never writes to it.
  static const char kNothing = 0;
  void* bytes = const_cast<char*>(content.empty() ? &kNothing : content.data());
  return FileHandle(fmemopen(bytes, content.size(), "rb"));
}

}  // namespace hd61700
