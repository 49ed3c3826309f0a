#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/error_code.h"
#include "incbin/binary_include.h"

namespace hd61700 {

// Takes the bytes of the open include file as they are. Pass 1 only measures
// the file; pass 2 also reads it into `data`. `size` is 0 and `data` is
// untouched on failure.
ErrorCode LoadRawBinary(std::FILE* file, const IncludeContext& context, uint32_t& size,
                        std::vector<uint8_t>& data);

}  // namespace hd61700
