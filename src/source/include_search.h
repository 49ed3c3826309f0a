#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// The path under which an #INCLUDE or #INCBIN name is opened: the name as
// written when that exists (relative to the working directory), else beside
// the file that includes it, else in each search directory in order. A name
// found nowhere comes back as written, so that opening it fails as before.
std::string ResolveIncludePath(std::string_view name, std::string_view includingFile,
                               std::span<const std::string> searchDirectories);

}  // namespace hd61700
