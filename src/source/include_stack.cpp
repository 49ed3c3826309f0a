#include "source/include_stack.h"

namespace hd61700 {

bool IncludeStack::PushFrame(const std::string& path) {
  auto reader = std::make_unique<SourceReader>();
  if (!reader->Open(path)) {
    return false;
  }
  fileNames_.push_back(path);
  frames_.push_back({std::move(reader), fileNames_.size() - 1, 0});
  return true;
}

bool IncludeStack::OpenMain(const std::string& path) {
  frames_.clear();
  fileNames_.clear();
  return PushFrame(path);
}

bool IncludeStack::Rewind() {
  if (frames_.empty()) {
    return false;
  }
  frames_.resize(1);
  fileNames_.resize(1);
  frames_.front().linesRead = 0;
  linesThisPass_ = 0;
  return frames_.front().reader->Rewind();
}

bool IncludeStack::Push(const std::string& path) {
  return PushFrame(path);
}

void IncludeStack::Pop() {
  if (frames_.size() > 1) {
    frames_.pop_back();
  }
}

IncludeStack::Line IncludeStack::ReadLine() {
  Line line;
  if (frames_.empty()) {
    return line;
  }
  Frame& frame = frames_.back();
  const SourceReader::Line fetched = frame.reader->FetchLine();
  line.result = fetched.result;
  line.text = fetched.text;
  line.where = {frame.file, ++frame.linesRead};
  ++linesThisPass_;
  return line;
}

}  // namespace hd61700
