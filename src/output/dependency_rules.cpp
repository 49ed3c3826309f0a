#include "output/dependency_rules.h"

namespace hd61700 {

namespace {

// Characters make reads as syntax inside a name and lets a backslash
// escape: blanks separate names, '#' opens a comment, ':' ends the targets.
bool NeedsBackslash(char c) {
  return c == ' ' || c == '#' || c == ':';
}

std::string EscapeForMake(std::string_view name) {
  std::string escaped;
  size_t backslashes = 0;  // the run of backslashes just copied
  for (const char c : name) {
    if (c == '\\') {
      ++backslashes;
      escaped += c;
      continue;
    }
    if (NeedsBackslash(c)) {
      // Each backslash before an escaped character is doubled, so that
      // make reads them as backslashes of the name.
      escaped.append(backslashes + 1, '\\');
    } else if (c == '$') {
      escaped += '$';
    }
    backslashes = 0;
    escaped += c;
  }
  // Backslashes at the end would escape the ':', blank or line end after
  // the name.
  escaped.append(backslashes, '\\');
  return escaped;
}

}  // namespace

std::string FormatDependencyRules(std::string_view target,
                                  std::span<const std::string> prerequisites) {
  std::string rules = EscapeForMake(target);
  rules += ':';
  for (const std::string& prerequisite : prerequisites) {
    rules += ' ';
    rules += EscapeForMake(prerequisite);
  }
  rules += '\n';
  for (size_t i = 1; i < prerequisites.size(); ++i) {
    rules += '\n';
    rules += EscapeForMake(prerequisites[i]);
    rules += ":\n";
  }
  return rules;
}

}  // namespace hd61700
