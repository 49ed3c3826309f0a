#pragma once

#include <filesystem>
#include <ostream>

namespace hd61700 {

// Writes the editor files that hold the language's keywords (the Vim syntax
// file and the TextMate grammar) under `root`, the repository's editors/
// folder or a copy of it. False, after a message on `errors`, when one
// cannot be written.
[[nodiscard]] bool WriteEditorFiles(const std::filesystem::path& root, std::ostream& errors);

}  // namespace hd61700
