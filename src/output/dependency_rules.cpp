#include "output/dependency_rules.h"

namespace hd61700 {

namespace {

std::string EscapeForMake(std::string_view name) {
  std::string escaped;
  for (const char c : name) {
    if (c == ' ' || c == '#') {
      escaped += '\\';
    } else if (c == '$') {
      escaped += '$';
    }
    escaped += c;
  }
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
