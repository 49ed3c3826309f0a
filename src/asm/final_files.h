#pragma once

#include <list>
#include <optional>
#include <string>

#include "common/text_file.h"

namespace hd61700 {

// One file a run writes whole after pass 2.
struct FinalOutput {
  std::string path;
  std::string content;
  // Text for the target ("\n" written as "\r\n"), or bytes kept as they are
  // (a raw image, and make's dependency file, which make reads on the host).
  bool textLines = true;
};

// The file that failed, and whether it could not even be created.
struct OutputFailure {
  std::string path;
  bool creating = false;
};

// The files written after pass 2. Each is written in full under a temporary
// name when staged; none replaces its target before Commit, so a run that
// fails on the way leaves every earlier file as it was.
class FinalFiles {
 public:
  std::optional<OutputFailure> Stage(const FinalOutput& output);
  // Gives the staged files their names, in the order staged.
  std::optional<OutputFailure> Commit();

 private:
  struct Staged {
    std::string path;
    TextFile file;
  };
  std::list<Staged> staged_;  // a TextFile stays where it was opened
};

}  // namespace hd61700
