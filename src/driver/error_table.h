#pragma once

#include <cstdint>
#include <string_view>

namespace hd61700 {

// The fixed message of an error code; "Unknown" for a code not in the table.
std::string_view ErrorMessage(uint16_t code);

}  // namespace hd61700
