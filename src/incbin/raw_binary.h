#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/error_code.h"
#include "incbin/binary_include.h"

namespace hd61700 {

// Takes the bytes of the open include file as they are. The first pass only
// measures the file; the second also reads it.
BinaryInclude LoadRawBinary(std::FILE* file, uint32_t locationCounter, Pass pass);

}  // namespace hd61700
