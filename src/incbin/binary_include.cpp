#include "incbin/binary_include.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/file_handle.h"
#include "common/text_util.h"
#include "incbin/bitmap.h"
#include "incbin/raw_binary.h"

namespace hd61700 {
namespace {

bool IsBitmapName(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot != std::string_view::npos && CopyUpper(name.substr(dot)) == ".BMP";
}

// Only regular files are opened: a directory may open and then fail in ways
// that differ between file systems, and a pipe or device could block or never
// end. A name holding a NUL byte would open a different file.
FileHandle OpenIncludeFile(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) {
    return nullptr;
  }
  const std::string path(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return nullptr;
  }
  return OpenFile(path, "rb");
}

}  // namespace

BinaryInclude IncludeBinary(std::string_view name, uint32_t locationCounter, Pass pass) {
  const FileHandle file = OpenIncludeFile(name);
  if (!file) {
    return FailedInclude(ErrorCode::IllegalBinaryFileFormat, "Invalid Binary File Name.\n");
  }
  if (IsBitmapName(name)) {
    return LoadBitmap(file.get(), locationCounter, pass);
  }
  return LoadRawBinary(file.get(), locationCounter, pass);
}

}  // namespace hd61700
