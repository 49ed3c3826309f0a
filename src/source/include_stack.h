#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "source/line_reader.h"

namespace hd61700 {

// The open include files, innermost last, and one line counter per level
// (index 0 is the main source).
class IncludeStack {
 public:
  static constexpr uint16_t kMaxLevel = 255;

  uint16_t IncludeLevel() const { return static_cast<uint16_t>(files_.size()); }
  // Opens `path` one level deeper; false when the file cannot be opened.
  bool Push(const std::string& path);
  // Closes the innermost file.
  void Pop();
  SourceReader& Innermost() { return *files_.back(); }
  void Reset();

  std::array<uint16_t, kMaxLevel + 1> LineCounters{};

 private:
  std::vector<std::unique_ptr<SourceReader>> files_;
};

}  // namespace hd61700
