#include "simtool/input_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace hd61700::sim {

namespace {

// Larger than any program, state or test file has reason to be.
constexpr std::uintmax_t kMaxInputBytes = 16 * 1024 * 1024;

}  // namespace

InputRead ReadInputFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return {std::nullopt, path + ": not a regular file"};
  }
  if (std::filesystem::exists(status) && std::filesystem::file_size(path, error) > kMaxInputBytes &&
      !error) {
    return {std::nullopt, path + ": larger than any input has reason to be (16 MiB)"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return {std::nullopt, path + ": cannot be read"};
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    return {std::nullopt, path + ": cannot be read"};
  }
  return {std::move(text), {}};
}

}  // namespace hd61700::sim
