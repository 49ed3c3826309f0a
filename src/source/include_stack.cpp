/*
 * Keeps the open line sources as a stack of frames, next to a list of the sources opened in the
 * pass. ReadLine reads from the top frame and counts; a push stores the position so reached as the
 * line that opened the new source. Pop drops the frame but not the list entry, so FileOf, Openings
 * and OriginTrail can still trace lines of closed sources until Rewind or OpenMain cuts the list.
 */
#include "source/include_stack.h"

#include "common/text_util.h"

namespace hd61700 {

void IncludeStack::PushFrame(SourceOrigin origin, std::unique_ptr<LineSource> lines,
                             uint32_t firstNumber) {
  // The origin goes in first, so that size() - 1 in the frame is its index.
  sources_.push_back(std::move(origin));
  frames_.push_back({std::move(lines), sources_.size() - 1, 0, firstNumber});
}

bool IncludeStack::OpenMain(const SourceFiles& files, const std::string& path) {
  // Emptied before the file is opened, so a failed open leaves nothing to read and Rewind returns
  // false.
  frames_.clear();
  sources_.clear();
  auto file = std::make_unique<FileLines>();
  if (!file->Open(files, path)) {
    return false;
  }
  PushFrame({path, SourceKind::File, {}, {}}, std::move(file));
  return true;
}

bool IncludeStack::Rewind() {
  if (frames_.empty()) {
    return false;
  }
  frames_.resize(1);
  sources_.resize(1);
  frames_.front().linesRead = 0;
  linesThisPass_ = 0;
  return frames_.front().lines->Rewind();
}

SourceLine IncludeStack::LastLineRead() const {
  if (frames_.empty()) {
    return {};
  }
  const Frame& frame = frames_.back();
  return {frame.source, frame.firstNumber - 1 + frame.linesRead};
}

bool IncludeStack::PushFile(const SourceFiles& files, const std::string& path) {
  auto file = std::make_unique<FileLines>();
  if (!file->Open(files, path)) {
    return false;
  }
  PushFrame({path, SourceKind::File, LastLineRead(), {}}, std::move(file));
  return true;
}

void IncludeStack::PushExpansion(std::string name, std::unique_ptr<LineSource> lines,
                                 SourceLine definedAt) {
  PushFrame({std::move(name), SourceKind::Expansion, LastLineRead(), definedAt}, std::move(lines),
            definedAt.number + 1);
}

bool IncludeStack::InExpansion() const {
  return !frames_.empty() && sources_[frames_.back().source].kind == SourceKind::Expansion;
}

void IncludeStack::Pop() {
  // The main source is never popped, as Rewind needs its frame for the next pass.
  if (frames_.size() > 1) {
    frames_.pop_back();
  }
}

std::string_view IncludeStack::CurrentFileName() const {
  return frames_.empty() ? std::string_view() : FileOf(LastLineRead());
}

std::string_view IncludeStack::FileOf(const SourceLine& line) const {
  size_t source = line.source;
  while (source < sources_.size() && sources_[source].kind == SourceKind::Expansion) {
    source = sources_[source].definedAt.source;
  }
  return source < sources_.size() ? std::string_view(sources_[source].name) : std::string_view();
}

std::vector<SourceOpening> IncludeStack::Openings(const SourceLine& line) const {
  std::vector<SourceOpening> openings;
  size_t source = line.source;
  while (source < sources_.size() && sources_[source].openedAt.number != 0) {
    const SourceOrigin& origin = sources_[source];
    if (!openings.empty() && openings.back().kind == origin.kind &&
        openings.back().name == origin.name &&
        openings.back().at.number == origin.openedAt.number &&
        FileOf(openings.back().at) == FileOf(origin.openedAt)) {
      ++openings.back().levels;
    } else {
      openings.push_back({origin.kind, origin.name, origin.openedAt});
    }
    source = origin.openedAt.source;
  }
  return openings;
}

std::string IncludeStack::OriginTrail(const SourceLine& line) const {
  std::string trail;
  for (const SourceOpening& opening : Openings(line)) {
    if (!trail.empty()) {
      trail += "; ";
    }
    if (opening.kind == SourceKind::Expansion && opening.levels > 1) {
      trail += "in ";
      AppendDecimal(trail, opening.levels);
      trail += " nested expansions of macro ";
      trail += opening.name;
      trail += ", called from ";
    } else if (opening.kind == SourceKind::Expansion) {
      trail += "in expansion of macro ";
      trail += opening.name;
      trail += ", called from ";
    } else if (opening.levels > 1) {
      trail += "in ";
      AppendDecimal(trail, opening.levels);
      trail += " nested inclusions of ";
      trail += opening.name;
      trail += ", included from ";
    } else {
      trail += "in file included from ";
    }
    trail += FileOf(opening.at);
    trail += ':';
    AppendDecimal(trail, opening.at.number);
  }
  return trail;
}

IncludeStack::Line IncludeStack::ReadLine() {
  Line line;
  if (frames_.empty()) {
    return line;
  }
  Frame& frame = frames_.back();
  const SourceReader::Line fetched = frame.lines->NextLine();
  line.result = fetched.result;
  line.text = fetched.text;
  // Counted before LastLineRead is asked, so that `where` names the line just fetched.
  ++frame.linesRead;
  line.where = LastLineRead();
  ++linesThisPass_;
  return line;
}

}  // namespace hd61700
