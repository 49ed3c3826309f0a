/*
 * Lists the paths an include name may stand for, in order of preference, and picks the first that
 * exists; the resolver walks the same list that callers can show in a message.
 */
#include "source/include_search.h"

#include <filesystem>

namespace hd61700 {

std::vector<std::string> IncludeSearchPlaces(std::string_view name, std::string_view includingFile,
                                             std::span<const std::string> searchDirectories) {
  const std::filesystem::path written(name);
  std::vector<std::string> places{std::string(name)};
  if (name.empty() || written.is_absolute()) {
    return places;
  }
  // The parent of a bare name such as main.asm is empty; a place beside it would only repeat the
  // name as written, so none is added.
  const std::filesystem::path beside = std::filesystem::path(includingFile).parent_path();
  if (!beside.empty()) {
    places.push_back((beside / written).string());
  }
  for (const std::string& directory : searchDirectories) {
    places.push_back((std::filesystem::path(directory) / written).string());
  }
  return places;
}

std::string ResolveIncludePath(const SourceFiles& files, std::string_view name,
                               std::string_view includingFile,
                               std::span<const std::string> searchDirectories) {
  for (std::string& place : IncludeSearchPlaces(name, includingFile, searchDirectories)) {
    if (files.Exists(place)) {
      return std::move(place);
    }
  }
  return std::string(name);
}

}  // namespace hd61700
