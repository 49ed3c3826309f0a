#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// The make rules of a dependency file: "TARGET: PREREQUISITE ...\n", then
// an empty rule for each prerequisite after the first (the source), so that
// make does not stop when an include file is removed or renamed. Blanks,
// "#" and ":" are escaped with a backslash, "$" as "$$", and backslashes
// before them or at the end of a name doubled. make has no escape for ";",
// "=", a tab or a line end in a name, nor for "%" in a target (it makes a
// pattern rule): such names are written as they are.
std::string FormatDependencyRules(std::string_view target,
                                  std::span<const std::string> prerequisites);

}  // namespace hd61700
