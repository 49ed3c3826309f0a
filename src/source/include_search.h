#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/source_files.h"

namespace hd61700 {

// Where an #INCLUDE or #INCBIN name is looked for, in order: the name as
// written (relative to the working directory), beside the file that
// includes it, then in each search directory. An empty or absolute name is
// looked for as written only.
std::vector<std::string> IncludeSearchPlaces(std::string_view name, std::string_view includingFile,
                                             std::span<const std::string> searchDirectories);

// The path under which such a name is opened: the first of its places that
// exists among `files`. A name found nowhere comes back as written, so that
// opening it fails as before.
std::string ResolveIncludePath(const SourceFiles& files, std::string_view name,
                               std::string_view includingFile,
                               std::span<const std::string> searchDirectories);

}  // namespace hd61700
