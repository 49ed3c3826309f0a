/*
 * Opens the named file and passes it to the bitmap or raw loader, whose result goes back
 * unchanged.
 */
#include "incbin/binary_include.h"

#include <cstdio>
#include <string>

#include "common/file_handle.h"
#include "common/text_util.h"
#include "incbin/bitmap.h"
#include "incbin/raw_binary.h"

namespace hd61700 {
namespace {

bool IsBitmapName(std::string_view name) {
  // The last dot decides: "a.bmp" matches, "a.bmp.bin" does not.
  const size_t dot = name.rfind('.');
  return dot != std::string_view::npos && CopyUpper(name.substr(dot)) == ".BMP";
}

}  // namespace

BinaryInclude IncludeBinary(const SourceFiles& files, std::string_view name,
                            uint32_t locationCounter, Pass pass) {
  const FileHandle file = files.OpenRegular(std::string(name));
  if (!file) {
    return FailedInclude(ErrorCode::IllegalBinaryFileFormat, "Invalid Binary File Name.\n");
  }
  // Only the name is tested, so a ".BMP" file with a bad header fails instead of loading raw.
  if (IsBitmapName(name)) {
    return LoadBitmap(file.get(), locationCounter, pass);
  }
  return LoadRawBinary(file.get(), locationCounter, pass);
}

}  // namespace hd61700
