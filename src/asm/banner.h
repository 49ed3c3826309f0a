#pragma once

#include "common/version.h"

namespace hd61700 {

// The program's name and revision, as the console banner and every listing
// header show them.
inline constexpr const char* kBannerName = "HD61700 ASSEMBLER ";
inline constexpr const char* kBannerRevision = kRevision;

}  // namespace hd61700
