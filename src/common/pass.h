#pragma once

#include <cstdint>

namespace hd61700 {

// The two passes over the source: the first defines the symbols and measures
// every statement, the second encodes and places the bytes.
enum class Pass : uint8_t { First, Second };

}  // namespace hd61700
