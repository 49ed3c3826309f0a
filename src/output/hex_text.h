#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hd61700 {

// Upper-case hexadecimal of `value` without leading zeros beyond
// `minDigits` digits (printf's "%0*X").
std::string HexText(uint32_t value, size_t minDigits = 1);

}  // namespace hd61700
