#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace hd61700 {

// A record of the fixed name tables (directives, conditionals, operand names).
struct NamedCode {
  uint16_t code = 0;
  std::string_view name;
};

// The code of the first record whose name equals `name`, or `notFound`.
constexpr uint16_t FindNamedCode(std::span<const NamedCode> table, std::string_view name,
                                 uint16_t notFound) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [name](const NamedCode& entry) { return entry.name == name; });
  return found == table.end() ? notFound : found->code;
}

}  // namespace hd61700
