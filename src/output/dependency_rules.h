#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// The make rules of a dependency file: "TARGET: PREREQUISITE ...\n", then
// an empty rule for each prerequisite after the first (the source), so that
// make does not stop when an include file is removed or renamed. Blanks,
// "#" and "$" in the names are escaped for make.
std::string FormatDependencyRules(std::string_view target,
                                  std::span<const std::string> prerequisites);

}  // namespace hd61700
