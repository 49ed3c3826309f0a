#pragma once

#include <cstdint>

namespace hd61700 {

// The processor addresses 64 KiB; a program may end exactly at its top.
constexpr uint32_t kAddressSpace = 0x10000;

}  // namespace hd61700
