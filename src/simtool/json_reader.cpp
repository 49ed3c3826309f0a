#include "simtool/json_reader.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace hd61700::sim {

namespace {

constexpr size_t kMaxDepth = 64;

// Where nlohmann's lexer has read to.
struct ReadPlace {
  const char* lastTaken = nullptr;
};

// The text's characters as nlohmann's lexer takes them, one at a time,
// each noted as the last one taken. A value is reported as soon as its last
// character is taken (a number's one past it, which is at most the line
// feed ending the number's line), so that character's line is the value's.
class NotingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  NotingIterator(const char* at, ReadPlace& place) : at_(at), place_(&place) {}

  reference operator*() const { return *at_; }
  NotingIterator& operator++() {
    place_->lastTaken = at_++;
    return *this;
  }
  NotingIterator operator++(int) {
    NotingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const NotingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  ReadPlace* place_;
};

// Builds the tree of JsonValue from nlohmann's SAX events, each value with
// the line it stands on.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  TreeBuilder(std::string_view text, const ReadPlace& place)
      : text_(text), place_(place), counted_(text.data()) {}

  JsonRead Result() && {
    if (!error_.empty()) {
      return {std::nullopt, errorLine_, std::move(error_)};
    }
    return {std::move(root_), 0, {}};
  }

  bool null() override { return Add(Scalar(JsonValue::Null)); }

  bool boolean(bool value) override {
    JsonValue scalar = Scalar(JsonValue::Boolean);
    scalar.boolean = value;
    return Add(std::move(scalar));
  }

  bool number_integer(number_integer_t value) override {
    JsonValue scalar = Scalar(JsonValue::Number);
    scalar.negative = value < 0;
    scalar.number =
        scalar.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Add(std::move(scalar));
  }

  bool number_unsigned(number_unsigned_t value) override {
    JsonValue scalar = Scalar(JsonValue::Number);
    scalar.number = value;
    return Add(std::move(scalar));
  }

  // A fraction, an exponent or a whole number beyond 64 bits.
  bool number_float(number_float_t value, const string_t& /*text*/) override {
    JsonValue scalar = Scalar(JsonValue::Number);
    scalar.negative = value < 0;
    scalar.whole = false;
    return Add(std::move(scalar));
  }

  bool string(string_t& value) override {
    JsonValue scalar = Scalar(JsonValue::String);
    scalar.text = std::move(value);
    return Add(std::move(scalar));
  }

  // Only the binary formats (CBOR, MessagePack, ...) report these.
  bool binary(binary_t& /*value*/) override { return false; }

  bool start_object(std::size_t /*elements*/) override { return Open(JsonValue::Object); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override { return Open(JsonValue::Array); }
  bool end_array() override { return Close(); }

  // nlohmann's message says what it found and what it expected; its
  // position counts the characters read, the offending one last (the end
  // of the text counts as one), so the error stands on that one's line.
  bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                   const nlohmann::detail::exception& error) override {
    const std::string_view read = text_.substr(0, position > 0 ? position - 1 : 0);
    return Fail(1 + static_cast<size_t>(std::count(read.begin(), read.end(), '\n')),
                WithoutPlace(error.what()));
  }

 private:
  // nlohmann's message without its exception's name, and without the place
  // the reader gives as its own: "[json.exception.parse_error.101] parse
  // error at line 1, column 8: TEXT", "[json.exception.out_of_range.406]
  // TEXT".
  static std::string WithoutPlace(std::string_view message) {
    const size_t name = message.find("] ");
    if (message.starts_with('[') && name != std::string_view::npos) {
      message.remove_prefix(name + 2);
    }
    const size_t place = message.find(": ");
    if (message.starts_with("parse error") && place != std::string_view::npos) {
      message.remove_prefix(place + 2);
    }
    return std::string(message);
  }

  // The line of the last character taken; the line feeds before it are
  // counted from where the last call stopped.
  size_t Line() {
    if (place_.lastTaken != nullptr && place_.lastTaken > counted_) {
      lines_ += static_cast<size_t>(std::count(counted_, place_.lastTaken, '\n'));
      counted_ = place_.lastTaken;
    }
    return 1 + lines_;
  }

  JsonValue Scalar(JsonValue::Kind kind) {
    JsonValue value;
    value.kind = kind;
    value.line = Line();
    return value;
  }

  bool Fail(size_t line, std::string message) {
    errorLine_ = line;
    error_ = std::move(message);
    return false;
  }

  bool Open(JsonValue::Kind kind) {
    if (open_.size() == kMaxDepth) {
      return Fail(Line(), "values nested more than 64 deep");
    }
    open_.push_back(Scalar(kind));
    keys_.push_back(std::move(key_));
    return true;
  }

  bool Close() {
    JsonValue value = std::move(open_.back());
    open_.pop_back();
    key_ = std::move(keys_.back());
    keys_.pop_back();
    return Add(std::move(value));
  }

  bool Add(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (open_.back().kind == JsonValue::Object) {
      open_.back().members.push_back({std::move(key_), std::move(value)});
    } else {
      open_.back().items.push_back(std::move(value));
    }
    return true;
  }

  std::string_view text_;
  const ReadPlace& place_;
  const char* counted_;  // the line feeds before it are in lines_
  size_t lines_ = 0;
  std::vector<JsonValue> open_;    // the objects and arrays not yet closed
  std::vector<std::string> keys_;  // the member name each of them is the value of
  std::string key_;                // the name of the member being read
  JsonValue root_;
  size_t errorLine_ = 0;
  std::string error_;
};

}  // namespace

JsonRead ReadJson(std::string_view text) {
  ReadPlace place;
  TreeBuilder builder(text, place);
  nlohmann::json::sax_parse(NotingIterator(text.data(), place),
                            NotingIterator(text.data() + text.size(), place), &builder);
  return std::move(builder).Result();
}

}  // namespace hd61700::sim
