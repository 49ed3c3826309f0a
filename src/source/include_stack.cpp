#include "source/include_stack.h"

namespace hd61700 {

bool IncludeStack::Push(const std::string& path) {
  auto reader = std::make_unique<SourceReader>();
  if (!reader->Open(path)) {
    return false;
  }
  files_.push_back(std::move(reader));
  // The #INCLUDE line itself is counted at the new level, so that the
  // file's first line becomes line 1.
  LineCounters[files_.size()] = 0xFFFF;
  return true;
}

void IncludeStack::Pop() {
  files_.pop_back();
}

void IncludeStack::Reset() {
  files_.clear();
  LineCounters.fill(0);
}

}  // namespace hd61700
