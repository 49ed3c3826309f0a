/*
 * Writes finished outputs in two steps: Stage fills and flushes each file, and Commit closes them
 * all, so that a write error shows up before any target is replaced.
 */
#include "asm/final_files.h"

namespace hd61700 {

std::optional<OutputFailure> FinalFiles::Stage(const FinalOutput& output) {
  Staged& staged = staged_.emplace_back();
  staged.path = output.path;
  if (!staged.file.Create(output.path)) {
    return OutputFailure{output.path, true};
  }
  if (output.textLines) {
    staged.file.Write(output.content);
  } else {
    staged.file.WriteBytes(output.content);
  }
  if (!staged.file.Flush()) {
    return OutputFailure{output.path, false};
  }
  return std::nullopt;
}

std::optional<OutputFailure> FinalFiles::Commit() {
  // Stops at the first file that fails to close.
  for (Staged& staged : staged_) {
    if (!staged.file.Close()) {
      return OutputFailure{staged.path, false};
    }
  }
  return std::nullopt;
}

}  // namespace hd61700
