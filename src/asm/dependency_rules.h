#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// The make rules of a dependency file: "TARGET: PREREQUISITE ...\n", then
// an empty rule for each prerequisite after the first (the source), so that
// make does not stop when an include file is removed or renamed. Blanks,
// "#", ":" and, in a target, "%" are escaped with a backslash, "$" is
// written "$$", and backslashes before them or at the end of a name are
// doubled. Names that FindNameMakeCannotRead finds are written as they are.
std::string FormatDependencyRules(std::string_view target,
                                  std::span<const std::string> prerequisites);

// A name make cannot read back, and what in it make has no escape for.
struct UnwritableMakeName {
  std::string name;
  std::string reason;  // "';'", "a tab", ...
};

// The first of the names make has no escape for (";", "=", "|", the
// wildcards "*", "?" and "[", a tab, a line end, a leading "~"), or nothing
// when every name can be written.
std::optional<UnwritableMakeName> FindNameMakeCannotRead(
    std::string_view target, std::span<const std::string> prerequisites);

}  // namespace hd61700
