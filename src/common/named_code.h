#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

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

// The characters a packed name holds.
constexpr size_t kMaxPackedName = 8;

// `name` upper-cased and packed into one word, first character lowest, so
// that a statement's mnemonic is compared with a whole table of names by
// integers; 0 for an empty name, one over kMaxPackedName characters or one
// holding a NUL (which packing would not tell from the padding).
constexpr uint64_t PackUpper(std::string_view name) {
  if (name.empty() || name.size() > kMaxPackedName) {
    return 0;
  }
  uint64_t packed = 0;
  for (size_t i = name.size(); i-- > 0;) {
    if (name[i] == '\0') {
      return 0;
    }
    packed = packed << 8 | static_cast<uint8_t>(UpperCase(name[i]));
  }
  return packed;
}

// Each of `names` packed by PackUpper: a list of names, or of records
// with a name.
template <typename Item, size_t N>
constexpr std::array<uint64_t, N> PackEach(const std::array<Item, N>& names) {
  std::array<uint64_t, N> packed{};
  for (size_t i = 0; i < N; ++i) {
    if constexpr (std::is_convertible_v<Item, std::string_view>) {
      packed[i] = PackUpper(names[i]);
    } else {
      packed[i] = PackUpper(names[i].name);
    }
  }
  return packed;
}

// As FindNamedCode, for a `name` in either case of its letters; the table's
// names are upper case, none over kMaxPackedName characters.
template <const auto& Table, typename Code>
Code FindNamedCodeIgnoringCase(std::string_view name, Code notFound) {
  static constexpr auto kPacked = PackEach(Table);
  static_assert(std::find(kPacked.begin(), kPacked.end(), 0) == kPacked.end(),
                "every name fits a packed word");
  const uint64_t packed = PackUpper(name);
  for (size_t i = 0; i < kPacked.size(); ++i) {
    if (kPacked[i] == packed) {
      return Table[i].code;
    }
  }
  return notFound;
}

}  // namespace hd61700
