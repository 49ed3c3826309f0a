#pragma once

namespace hd61700 {

// The program's name and revision, as the console banner and every listing
// header show them.
inline constexpr const char* kBannerName = "HD61700 ASSEMBLER ";
inline constexpr const char* kBannerRevision = "Rev 0.45";

}  // namespace hd61700
