#pragma once

#include <string>
#include <string_view>

#include "common/error_code.h"

namespace hd61700 {

// A local label is written with a leading dot (".loop"); it belongs to a
// scope, the last ordinary label before it (or a macro expansion), and its
// full name is the scope's name, a dot and its own name ("FOLD.loop").
constexpr char kLocalMark = '.';

constexpr bool IsLocalName(std::string_view name) {
  return !name.empty() && name.front() == kLocalMark;
}

struct FullName {
  ErrorCode error = ErrorCode::Ok;
  std::string name;  // meaningful when `error` is Ok
};

// The full name of a label or symbol reference as written: an ordinary name
// stays as it is; ".x" is joined to `scope`; "SCOPE.x" is already full.
// Each part passes the name check; LocalWithoutScope when ".x" has no
// scope, LabelTooLong when the full name is over kMaxFullName characters.
FullName ResolveFullName(std::string_view written, std::string_view scope);

// Whether the characters after a name's dot at `rest` make a local name
// (".loop") rather than a one-letter suffix (".L", ".H", ".N", ".D", ".U"),
// which a name followed by a dot keeps as in any expression.
bool StartsLocalPart(std::string_view rest);

}  // namespace hd61700
