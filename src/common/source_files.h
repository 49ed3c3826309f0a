#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/file_handle.h"

namespace hd61700 {

// Where an assembly reads its source, include and binary files: the file
// system for the tools, memory for a host (an editor's unsaved buffers, a
// web page). Only regular files are read: a directory may read as empty, a
// pipe or terminal may block and cannot be read a second time; a name
// holding a NUL byte is never a file.
class SourceFiles {
 public:
  virtual ~SourceFiles() = default;
  // Whether `path` names anything, where an include is looked for.
  virtual bool Exists(const std::string& path) const = 0;
  // `path` open for reading from its start, or null unless it names a
  // regular file.
  virtual FileHandle OpenRegular(const std::string& path) const = 0;
};

// The file system.
class DiskFiles final : public SourceFiles {
 public:
  bool Exists(const std::string& path) const override;
  FileHandle OpenRegular(const std::string& path) const override;
};

// The tools' files; it holds no state.
const SourceFiles& Disk();

// Files held in memory by path, as a host gives them; paths are compared as
// written.
class MemoryFiles final : public SourceFiles {
 public:
  void Put(std::string path, std::string content);
  bool Exists(const std::string& path) const override;
  FileHandle OpenRegular(const std::string& path) const override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace hd61700
