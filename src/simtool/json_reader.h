#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd61700::sim {

// A JSON value as the state file needs it: numbers are whole and kept
// exactly (up to 2^53), everything else of JSON is read and kept too so
// that a message can say what stands where a number was expected.
struct JsonMember;

struct JsonValue {
  enum Kind : uint8_t { Null, Boolean, Number, String, Array, Object };
  Kind kind = Null;
  bool boolean = false;
  uint64_t number = 0;
  bool negative = false;
  bool whole = true;  // no fraction or exponent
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

// One JSON text (RFC 8259), nested at most 64 deep, with nothing after it.
JsonRead ReadJson(std::string_view text);

std::string_view JsonKindName(JsonValue::Kind kind);

}  // namespace hd61700::sim
