/*
 * Builds the full name of a label from what was written and the current scope, and tells a local
 * name from a one-letter suffix. The first dot splits the text, and a second one fails the name
 * check of the part after it.
 */
#include "expr/local_names.h"

#include "expr/symbol_table.h"

namespace hd61700 {

namespace {

bool IsSuffixLetter(char c) {
  switch (c) {
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'N':
    case 'n':
    case 'D':
    case 'd':
    case 'U':
    case 'u':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool StartsLocalPart(std::string_view rest) {
  if (rest.empty() || !IsNameCharacter(rest.front())) {
    return false;
  }
  const bool oneCharacter = rest.size() == 1 || !IsNameCharacter(rest[1]);
  // A lone suffix letter stays a suffix, so ".L" is no local name, while ".LX" and ".X" are.
  return !(oneCharacter && IsSuffixLetter(rest.front()));
}

FullName ResolveFullName(std::string_view written, std::string_view scope) {
  const size_t dot = written.find(kLocalMark);
  if (dot == std::string_view::npos) {
    return {CheckSymbolName(written), std::string(written)};
  }
  const std::string_view own = written.substr(dot + 1);
  ErrorCode error = CheckSymbolName(own);
  if (error != ErrorCode::Ok) {
    return {error, {}};
  }
  if (dot != 0) {
    scope = written.substr(0, dot);
    error = CheckSymbolName(scope);
    if (error != ErrorCode::Ok) {
      return {error, {}};
    }
  } else if (scope.empty()) {
    return {ErrorCode::LocalWithoutScope, {}};
  }
  std::string full;
  full.reserve(scope.size() + 1 + own.size());
  full.append(scope).append(1, kLocalMark).append(own);
  // Two parts of 16 characters pass their own checks but join to 16 + 1 + 16 = 33, one over the
  // limit.
  if (full.size() > kMaxFullName) {
    return {ErrorCode::LabelTooLong, {}};
  }
  return {ErrorCode::Ok, std::move(full)};
}

}  // namespace hd61700
