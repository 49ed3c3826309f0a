#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "common/error_code.h"

namespace hd61700 {

struct IncludeContext {
  uint32_t locationCounter = 0;
  uint16_t passNumber = 0;
  std::ostream& console;
};

// Loads the file of an #INCBIN line: a name ending in ".BMP" (any case) is
// converted from a monochrome bitmap, any other file is taken as it is.
// Pass 1 only measures; pass 2 also fills `data` with exactly `count` bytes.
// On failure `count` is 0 and `data` is empty. The count is 32-bit because a
// file of 65536 bytes at location 0 fits.
ErrorCode IncludeBinary(std::string_view name, const IncludeContext& context, uint32_t& count,
                        std::vector<uint8_t>& data);

}  // namespace hd61700
