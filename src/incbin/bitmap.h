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
// The first pass reads only the header; the second also converts the pixels.
BinaryInclude LoadBitmap(std::FILE* file, uint32_t locationCounter, Pass pass);

}  // namespace hd61700
