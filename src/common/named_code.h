#pragma once

#include <string_view>

#include "common/text_util.h"

namespace hd61700 {

// A record of the fixed name tables (directives, conditionals, operand names).
template <typename Code>
struct NamedCode {
  Code code{};
  std::string_view name;
};

// The code of the first record of `table` whose name equals `name`, or
// `notFound`.
template <typename Table, typename Code>
constexpr Code FindNamedCode(const Table& table, std::string_view name, Code notFound) {
  for (const auto& entry : table) {
    if (entry.name == name) {
      return entry.code;
    }
  }
  return notFound;
}

// As FindNamedCode, for a `name` in either case of its letters; the table's
// names are upper case.
template <typename Table, typename Code>
Code FindNamedCodeIgnoringCase(const Table& table, std::string_view name, Code notFound) {
  for (const auto& entry : table) {
    if (EqualsUpper(name, entry.name)) {
      return entry.code;
    }
  }
  return notFound;
}

}  // namespace hd61700
