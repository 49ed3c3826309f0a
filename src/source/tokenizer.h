#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_code.h"

namespace hd61700 {

constexpr size_t kMaxFields = 128;

// One source line split into label, mnemonic, operand fields and comment.
// `fields` has no holes: fields[0] is the mnemonic, fields[1] the first
// operand, and every later field begins with the comma (or the opening
// parenthesis) at which it was split off. No field is empty.
struct Statement {
  std::optional<std::string> label;  // without its colon; may be empty
  std::vector<std::string> fields;
  // From the ";" on: a view of the line that was split, so it is valid as
  // long as that line's text.
  std::optional<std::string_view> comment;
  bool parenSplit = false;
  // Where each field begins in the line (from 0), beside `fields`.
  std::vector<uint32_t> starts;
  // The line that was split, valid as long as the comment.
  std::string_view line;

  // Empties the statement for the next line; the fields keep their room.
  void Clear() {
    label.reset();
    fields.clear();
    comment.reset();
    parenSplit = false;
    starts.clear();
    line = {};
  }

  bool HasField(size_t index) const { return index < fields.size(); }
  std::string_view Field(size_t index) const {
    return HasField(index) ? std::string_view(fields[index]) : std::string_view();
  }
};

// Splits `line` into `statement`, which must be empty; its comment refers to
// `line`, which must outlive it. Returns 0, or 4 (a
// field of 256 characters), 5 (label over 16), 9 (colon in an operand), 12
// (quote or parenthesis left open, or a stray ")") or 14 (second label).
ErrorCode SplitStatement(std::string_view line, Statement& statement);

// The column (from 1) of the line at which `part` begins, when `part` is a
// view of one of the statement's fields; 0 otherwise. The blanks the split
// dropped from a field are counted back in.
uint32_t ColumnOf(const Statement& statement, std::string_view part);
// The column just after `part`'s last character, found the same way; 0
// when `part` is empty or no view of a field.
uint32_t EndColumnOf(const Statement& statement, std::string_view part);

}  // namespace hd61700
