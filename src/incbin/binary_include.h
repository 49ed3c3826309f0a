#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/error_code.h"
#include "common/pass.h"
#include "common/source_files.h"

namespace hd61700 {

// What an #INCBIN line brings into the program.
struct BinaryInclude {
  ErrorCode error = ErrorCode::Ok;
  // 32-bit because a file of 65536 bytes at location 0 fits; 0 on failure.
  uint32_t count = 0;
  // Exactly `count` bytes in the second pass; the first pass only measures.
  std::vector<uint8_t> data;
  // A console line that explains the error, printed before it; may be empty.
  std::string_view notice;
};

// Loads the file of an #INCBIN line, read from `files`, placed at
// `locationCounter`: a name ending in ".BMP" (any case) is converted from a
// monochrome bitmap, any other file is taken as it is.
BinaryInclude IncludeBinary(const SourceFiles& files, std::string_view name,
                            uint32_t locationCounter, Pass pass);

// A failed include with its error and notice.
inline BinaryInclude FailedInclude(ErrorCode error, std::string_view notice = {}) {
  BinaryInclude result;
  result.error = error;
  result.notice = notice;
  return result;
}

}  // namespace hd61700
