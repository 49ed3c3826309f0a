#include "simtool/json_reader.h"

namespace hd61700::sim {

namespace {

constexpr int kMaxDepth = 64;

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  JsonRead ReadDocument() {
    std::optional<JsonValue> value = ReadValue(0);
    if (value) {
      SkipBlanks();
      if (position_ != text_.size()) {
        Fail("text after the JSON value");
        value.reset();
      }
    }
    if (!value) {
      return {std::nullopt, errorLine_, error_};
    }
    return {std::move(value), 0, {}};
  }

 private:
  std::optional<JsonValue> Fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
      errorLine_ = line_;
    }
    return std::nullopt;
  }

  void SkipBlanks() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++position_;
    }
  }

  bool Take(char expected) {
    SkipBlanks();
    if (position_ < text_.size() && text_[position_] == expected) {
      ++position_;
      return true;
    }
    return false;
  }

  bool TakeWord(std::string_view word) {
    if (text_.substr(position_, word.size()) == word) {
      position_ += word.size();
      return true;
    }
    return false;
  }

  std::optional<JsonValue> ReadValue(int depth) {
    if (depth > kMaxDepth) {
      return Fail("values nested more than 64 deep");
    }
    SkipBlanks();
    JsonValue value;
    value.line = line_;
    if (position_ >= text_.size()) {
      return Fail("the JSON text ends where a value is expected");
    }
    const char c = text_[position_];
    if (c == '{') {
      return ReadObject(std::move(value), depth);
    }
    if (c == '[') {
      return ReadArray(std::move(value), depth);
    }
    if (c == '"') {
      value.kind = JsonValue::String;
      if (!ReadString(value.text)) {
        return std::nullopt;
      }
      return value;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      return ReadNumber(std::move(value));
    }
    if (TakeWord("true") || TakeWord("false")) {
      value.kind = JsonValue::Boolean;
      value.boolean = c == 't';
      return value;
    }
    if (TakeWord("null")) {
      return value;
    }
    return Fail("no JSON value starts here");
  }

  std::optional<JsonValue> ReadObject(JsonValue value, int depth) {
    value.kind = JsonValue::Object;
    ++position_;
    if (Take('}')) {
      return value;
    }
    do {
      SkipBlanks();
      std::string name;
      if (position_ >= text_.size() || text_[position_] != '"') {
        return Fail("a member name in double quotes expected");
      }
      if (!ReadString(name)) {
        return std::nullopt;
      }
      if (!Take(':')) {
        return Fail("':' expected after the member name");
      }
      std::optional<JsonValue> member = ReadValue(depth + 1);
      if (!member) {
        return std::nullopt;
      }
      value.members.push_back({std::move(name), std::move(*member)});
    } while (Take(','));
    if (!Take('}')) {
      return Fail("',' or '}' expected in an object");
    }
    return value;
  }

  std::optional<JsonValue> ReadArray(JsonValue value, int depth) {
    value.kind = JsonValue::Array;
    ++position_;
    if (Take(']')) {
      return value;
    }
    do {
      std::optional<JsonValue> item = ReadValue(depth + 1);
      if (!item) {
        return std::nullopt;
      }
      value.items.push_back(std::move(*item));
    } while (Take(','));
    if (!Take(']')) {
      return Fail("',' or ']' expected in an array");
    }
    return value;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  }

  // A \u escape is kept as UTF-8; the state file's strings are plain ASCII.
  bool ReadEscape(std::string& text) {
    if (position_ >= text_.size()) {
      return false;
    }
    const char c = text_[position_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        text += c;
        return true;
      case 'b':
        text += '\b';
        return true;
      case 'f':
        text += '\f';
        return true;
      case 'n':
        text += '\n';
        return true;
      case 'r':
        text += '\r';
        return true;
      case 't':
        text += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = position_ < text_.size() ? HexDigit(text_[position_++]) : -1;
      if (digit < 0) {
        return false;
      }
      code = code << 4 | static_cast<uint32_t>(digit);
    }
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | code >> 6);
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | code >> 12);
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  bool ReadString(std::string& text) {
    ++position_;
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c == '"') {
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        Fail("a control character inside a string");
        return false;
      }
      if (c == '\\' && !ReadEscape(text)) {
        Fail("a bad escape inside a string");
        return false;
      }
      if (c != '\\') {
        text += c;
      }
    }
    Fail("a string without its closing quote");
    return false;
  }

  bool Digit() const {
    return position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9';
  }

  std::optional<JsonValue> ReadNumber(JsonValue value) {
    value.kind = JsonValue::Number;
    value.negative = text_[position_] == '-';
    position_ += value.negative ? 1 : 0;
    if (!Digit()) {
      return Fail("a digit expected in a number");
    }
    const bool leadingZero = text_[position_] == '0';
    size_t digits = 0;
    while (Digit()) {
      if (value.number <= (uint64_t{1} << 53)) {
        value.number = value.number * 10 + static_cast<uint64_t>(text_[position_] - '0');
      }
      ++position_;
      ++digits;
    }
    if (leadingZero && digits > 1) {
      return Fail("a number with a leading zero");
    }
    if (Take('.')) {
      value.whole = false;
      if (!Digit()) {
        return Fail("a digit expected after the decimal point");
      }
      while (Digit())
        ++position_;
    }
    if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
      value.whole = false;
      ++position_;
      if (position_ < text_.size() && (text_[position_] == '+' || text_[position_] == '-')) {
        ++position_;
      }
      if (!Digit()) {
        return Fail("a digit expected in the exponent");
      }
      while (Digit())
        ++position_;
    }
    return value;
  }

  std::string_view text_;
  size_t position_ = 0;
  size_t line_ = 1;
  size_t errorLine_ = 0;
  std::string error_;
};

}  // namespace

JsonRead ReadJson(std::string_view text) {
  return JsonParser(text).ReadDocument();
}

std::string_view JsonKindName(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Null:
      return "null";
    case JsonValue::Boolean:
      return "a truth value";
    case JsonValue::Number:
      return "a number";
    case JsonValue::String:
      return "a string";
    case JsonValue::Array:
      return "an array";
    case JsonValue::Object:
      return "an object";
  }
  return "";
}

}  // namespace hd61700::sim
