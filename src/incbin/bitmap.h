#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/error_code.h"
#include "incbin/binary_include.h"

namespace hd61700 {

// Converts the open monochrome BMP file (1 bit per pixel, 40-byte Windows or
// 12-byte OS/2 header) into column bytes: bands of 8 pixel rows from the top,
// one byte per pixel column, the band's top row in bit 7, ink pixels set. A
// height that is not a multiple of 8 is padded with blank rows to a whole band.
// Pass 1 reads only the header; pass 2 also fills `data`. `size` is 0 and
// `data` is untouched on failure.
ErrorCode LoadBitmap(std::FILE* file, const IncludeContext& context, uint32_t& size,
                     std::vector<uint8_t>& data);

}  // namespace hd61700
