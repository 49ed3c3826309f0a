#include "asm/dependency_rules.h"

#include <utility>

namespace hd61700 {

namespace {

// Characters make reads as syntax inside a name and lets a backslash
// escape: blanks separate names, '#' opens a comment, ':' ends the targets.
// In a target, '%' makes a pattern rule.
bool NeedsBackslash(char c, bool inTarget) {
  return c == ' ' || c == '#' || c == ':' || (c == '%' && inTarget);
}

std::string EscapeForMake(std::string_view name, bool inTarget) {
  std::string escaped;
  size_t backslashes = 0;  // the run of backslashes just copied
  for (const char c : name) {
    if (c == '\\') {
      ++backslashes;
      escaped += c;
      continue;
    }
    if (NeedsBackslash(c, inTarget)) {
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

// What in the name make has no escape for, or nothing. A ';' starts a
// recipe, '=' makes an assignment and '|' order-only prerequisites, even
// after a backslash. A wildcard matches other files, and a backslash before
// it stays in the name when no file matches (a target yet to be made).
std::optional<std::string> UnwritablePart(std::string_view name) {
  if (name.starts_with('~')) {
    return "a leading '~' (a home folder to make)";
  }
  for (const char c : name) {
    switch (c) {
      case ';':
      case '=':
      case '|':
      case '*':
      case '?':
      case '[':
        return std::string{'\'', c, '\''};
      case '\t':
        return "a tab";
      case '\n':
      case '\r':
        return "a line end";
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string FormatDependencyRules(std::string_view target,
                                  std::span<const std::string> prerequisites) {
  std::string rules = EscapeForMake(target, true);
  rules += ':';
  for (const std::string& prerequisite : prerequisites) {
    rules += ' ';
    rules += EscapeForMake(prerequisite, false);
  }
  rules += '\n';
  for (size_t i = 1; i < prerequisites.size(); ++i) {
    rules += '\n';
    rules += EscapeForMake(prerequisites[i], true);
    rules += ":\n";
  }
  return rules;
}

std::optional<UnwritableMakeName> FindNameMakeCannotRead(
    std::string_view target, std::span<const std::string> prerequisites) {
  if (std::optional<std::string> reason = UnwritablePart(target)) {
    return UnwritableMakeName{std::string(target), std::move(*reason)};
  }
  for (const std::string& prerequisite : prerequisites) {
    if (std::optional<std::string> reason = UnwritablePart(prerequisite)) {
      return UnwritableMakeName{prerequisite, std::move(*reason)};
    }
  }
  return std::nullopt;
}

}  // namespace hd61700
