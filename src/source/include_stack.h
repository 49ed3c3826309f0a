#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "source/line_reader.h"

namespace hd61700 {

// Where a line came from: the file, as named where it was opened, and the
// line's number in it (from 1).
struct SourceLine {
  size_t file = 0;  // index into IncludeStack::FileNames()
  uint32_t number = 0;
};

// The one owner of every open source file: the main source at the bottom,
// the open include files above it, innermost last. It counts the lines of
// each file as they are read.
class IncludeStack {
 public:
  // Include files that may be open below the main source at once.
  static constexpr size_t kMaxDepth = 255;

  // Opens the main source; false when it cannot be opened.
  bool OpenMain(const std::string& path);
  // Back to the first line of the main source for the next pass, with every
  // include file closed and every count restarted.
  bool Rewind();

  // Opens `path` one level deeper; false when the file cannot be opened.
  bool Push(const std::string& path);
  // Closes the innermost include file after its end was read.
  void Pop();
  size_t Depth() const { return frames_.empty() ? 0 : frames_.size() - 1; }
  // The path of the innermost open file; empty when none is open.
  std::string_view CurrentFileName() const {
    return frames_.empty() ? std::string_view() : fileNames_[frames_.back().file];
  }

  struct Line {
    SourceReader::Result result = SourceReader::EndOfFile;
    std::string_view text;  // valid until the next ReadLine
    SourceLine where;
  };
  // Reads and counts the next line of the innermost file; its end counts as
  // a line too (the listing shows it).
  Line ReadLine();

  // Lines read in this pass, from every file.
  uint64_t LinesThisPass() const { return linesThisPass_; }

  // Every file opened in this pass, in order; SourceLine::file indexes it.
  const std::vector<std::string>& FileNames() const { return fileNames_; }

 private:
  struct Frame {
    std::unique_ptr<SourceReader> reader;
    size_t file = 0;
    uint32_t linesRead = 0;
  };
  bool PushFrame(const std::string& path);

  std::vector<Frame> frames_;
  std::vector<std::string> fileNames_;
  uint64_t linesThisPass_ = 0;
};

}  // namespace hd61700
