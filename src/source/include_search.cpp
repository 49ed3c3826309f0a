#include "source/include_search.h"

#include <filesystem>
#include <system_error>

namespace hd61700 {

namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

std::string ResolveIncludePath(std::string_view name, std::string_view includingFile,
                               std::span<const std::string> searchDirectories) {
  const std::filesystem::path written(name);
  if (name.empty() || written.is_absolute() || Exists(written)) {
    return std::string(name);
  }
  const std::filesystem::path beside = std::filesystem::path(includingFile).parent_path();
  if (!beside.empty() && Exists(beside / written)) {
    return (beside / written).string();
  }
  for (const std::string& directory : searchDirectories) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / written;
    if (Exists(candidate)) {
      return candidate.string();
    }
  }
  return std::string(name);
}

}  // namespace hd61700
