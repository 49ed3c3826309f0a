#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "source/line_source.h"

namespace hd61700 {

// Where a line came from: the source it was read from and the line's number
// in it (from 1).
struct SourceLine {
  size_t source = 0;  // index into IncludeStack::Sources()
  uint32_t number = 0;
};

enum class SourceKind : uint8_t { File, Expansion };

// A source opened in this pass: a file, as named where it was opened, or an
// expansion, by the name it expands; and the line that opened it.
struct SourceOrigin {
  std::string name;
  SourceKind kind = SourceKind::File;
  SourceLine openedAt;  // number 0 for the main source
  // An expansion's lines belong to the file of its definition and are
  // numbered on from this line there (the MACRO line).
  SourceLine definedAt;
};

// One step of where a line's source was opened from: an include file by
// the line `at` that included it, an expansion of macro `name` by the line
// `at` that called it.
struct SourceOpening {
  SourceKind kind = SourceKind::File;
  std::string_view name;  // the file's path, or the macro's name
  SourceLine at;
  // Steps alike (the same macro from the same line of the same file: a
  // macro that calls itself) stand as one, with how many they are.
  uint32_t levels = 1;
};

// The one owner of every open source of lines: the main source at the
// bottom, the open include files and expansions above it, innermost last.
// It counts the lines of each source as they are read.
class IncludeStack {
 public:
  // Sources that may be open above the main source at once.
  static constexpr size_t kMaxDepth = 255;

  // Opens the main source from `files`; false when it cannot be opened.
  bool OpenMain(const SourceFiles& files, const std::string& path);
  // Back to the first line of the main source for the next pass, with every
  // other source closed and every count restarted.
  bool Rewind();

  // Opens the file `path` one level deeper, opened by the line last read;
  // false when the file cannot be opened.
  bool PushFile(const SourceFiles& files, const std::string& path);
  // Reads `lines` one level deeper, as the expansion of `name` defined at
  // `definedAt`: they are the lines after it.
  void PushExpansion(std::string name, std::unique_ptr<LineSource> lines, SourceLine definedAt);
  // Closes the innermost source after its end was read.
  void Pop();
  size_t Depth() const { return frames_.empty() ? 0 : frames_.size() - 1; }
  // Whether the innermost open source is an expansion.
  bool InExpansion() const;
  // The path of the innermost open file (an expansion's lines belong to the
  // file of its definition); empty when none is open.
  std::string_view CurrentFileName() const;

  struct Line {
    SourceReader::Result result = SourceReader::EndOfFile;
    std::string_view text;  // valid until the next ReadLine
    SourceLine where;
  };
  // Reads and counts the next line of the innermost source; its end counts
  // as a line too (the listing shows it).
  Line ReadLine();

  // Lines read in this pass, from every source.
  uint64_t LinesThisPass() const { return linesThisPass_; }

  // Every source opened in this pass, in order; SourceLine::source indexes
  // it.
  const std::vector<SourceOrigin>& Sources() const { return sources_; }
  // The path of `line`'s source, or, for a line of an expansion, of the
  // file that defines the macro.
  std::string_view FileOf(const SourceLine& line) const;
  // Where `line`'s source was opened from, innermost first, steps alike
  // that follow each other as one; none for a line of the main source.
  std::vector<SourceOpening> Openings(const SourceLine& line) const;
  // The same, as text, separated by
  // "; ": "in expansion of macro X, called from FILE:LINE" for an
  // expansion, "in file included from FILE:LINE" for an include file (FILE
  // is the opening source's name: a path, or the expansion's name), and
  // "in N nested expansions of macro X, called from FILE:LINE" for steps
  // alike. Empty for a line of the main source.
  std::string OriginTrail(const SourceLine& line) const;

 private:
  struct Frame {
    std::unique_ptr<LineSource> lines;
    size_t source = 0;
    uint32_t linesRead = 0;
    uint32_t firstNumber = 1;  // of the first line read
  };
  void PushFrame(SourceOrigin origin, std::unique_ptr<LineSource> lines, uint32_t firstNumber = 1);
  SourceLine LastLineRead() const;

  std::vector<Frame> frames_;
  std::vector<SourceOrigin> sources_;
  uint64_t linesThisPass_ = 0;
};

}  // namespace hd61700
