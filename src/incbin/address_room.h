#pragma once

#include <cstdint>

#include "common/address_space.h"

namespace hd61700 {

// Whether `size` bytes placed at `locationCounter` end at address 0xFFFF at the
// latest. The size is 64-bit so that a size computed from bitmap dimensions is
// compared before anything is allocated for it.
constexpr bool FitsBelowAddressTop(uint64_t size, uint32_t locationCounter) {
  return locationCounter <= kAddressSpace && size <= kAddressSpace - locationCounter;
}

}  // namespace hd61700
