#pragma once

#include <string>
#include <vector>

#include "common/source_files.h"
#include "source/line_reader.h"

namespace hd61700 {

// Anything the include stack can read lines from: a file, or lines held in
// memory (a macro's expansion). Each line's text is valid until the next
// read.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line, or the end (EndOfFile with an empty text).
  virtual SourceReader::Line NextLine() = 0;
  // Back to the first line for the next pass.
  virtual bool Rewind() = 0;
};

// The lines of a source or include file.
class FileLines final : public LineSource {
 public:
  // False unless `path` names a regular file of `files` that opens for
  // reading.
  bool Open(const SourceFiles& files, const std::string& path) {
    return reader_.Open(files.OpenRegular(path));
  }
  SourceReader::Line NextLine() override { return reader_.FetchLine(); }
  bool Rewind() override { return reader_.Rewind(); }

 private:
  SourceReader reader_;
};

// Lines held in memory, each without its line end.
class StoredLines final : public LineSource {
 public:
  explicit StoredLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  SourceReader::Line NextLine() override {
    if (next_ == lines_.size()) {
      return {};
    }
    return {SourceReader::LineRead, lines_[next_++]};
  }
  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

}  // namespace hd61700
