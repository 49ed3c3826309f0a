#include "common/input_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace hd61700 {

WholeInput ReadWholeInput(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
    return {{}, InputFailure::NotRegular};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return {{}, InputFailure::Unreadable};
  }
  // Read in blocks, so that a file growing while it is read still stops at
  // the limit.
  WholeInput input;
  char buffer[4096];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    input.bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (input.bytes.size() > kMaxInputBytes) {
      return {{}, InputFailure::TooLarge};
    }
  }
  if (file.bad()) {
    return {{}, InputFailure::Unreadable};
  }
  return input;
}

}  // namespace hd61700
