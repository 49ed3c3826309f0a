#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd61700::sim {

// A JSON value as the state file needs it, with the line it stands on for
// the messages: whole numbers are kept exactly (up to 2^64 - 1), everything
// else of JSON is read and kept too.
struct JsonMember;

struct JsonValue {
  enum Kind : uint8_t { Null, Boolean, Number, String, Array, Object };
  Kind kind = Null;
  bool boolean = false;
  uint64_t number = 0;
  bool negative = false;
  bool whole = true;  // no fraction or exponent, and within 64 bits
  std::string text;
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in file order
  size_t line = 1;                  // where the value starts
};

// Defined apart so that JsonValue is complete where the member holds one.
struct JsonMember {
  std::string name;
  JsonValue value;
};

struct JsonRead {
  std::optional<JsonValue> value;
  size_t errorLine = 0;
  std::string error;  // when there is no value
};

// One JSON text (RFC 8259), nested at most 64 deep, with nothing after it,
// read by nlohmann json; a syntax error gets nlohmann's description.
JsonRead ReadJson(std::string_view text);

}  // namespace hd61700::sim
