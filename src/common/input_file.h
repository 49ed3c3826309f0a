#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// Larger than any program, loader, state, test or symbol file has reason to
// be.
constexpr std::size_t kMaxInputBytes = 16 * 1024 * 1024;

enum class InputFailure { None, NotRegular, TooLarge, Unreadable };

// A file read whole, or why not; each tool words the failure its own way.
struct WholeInput {
  std::string bytes;  // when `failure` is None
  InputFailure failure = InputFailure::None;
};

// Reads a file a run takes as input. Only a regular file is read (a FIFO or
// a device could block or never end), and no more than kMaxInputBytes.
WholeInput ReadWholeInput(const std::string& path);

// The bytes of a file read whole, for the readers that take bytes.
inline std::span<const uint8_t> AsBytes(std::string_view content) {
  return {reinterpret_cast<const uint8_t*>(content.data()), content.size()};
}

}  // namespace hd61700
