/*
 * Compares two paths by the file they reach; a failed lookup counts as not the same.
 */
#include "common/file_identity.h"

#include <filesystem>
#include <system_error>

namespace hd61700 {

bool IsSameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(first, second, error);
  return !error && same;
}

}  // namespace hd61700
