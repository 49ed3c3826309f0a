#pragma once

#include <string>
#include <string_view>

namespace hd61700 {

// Writes `bytes` as the whole content of `path`, exactly as given: for the
// files that are not text for the target (the raw image, the dependency
// file read by the host's make). False when any step fails.
bool WriteRawFile(const std::string& path, std::string_view bytes);

}  // namespace hd61700
