#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expr/symbol_table.h"

namespace hd61700 {

// A value a user wrote to a tool, or why it has none.
struct ValueRead {
  std::optional<uint16_t> value;
  std::string error;  // when there is no value: what is wrong, quoting the text
};

// FIRST to LAST, both included.
struct ValueRange {
  uint16_t first = 0;
  uint16_t last = 0;
};

struct RangeRead {
  std::optional<ValueRange> range;
  std::string error;  // when there is no range
};

// A range's text cut at its separator: the last "-" or "+" outside
// parentheses and quotes that stands between two operands (not a sign).
// `separator` is '-' for FIRST-LAST, '+' for FIRST+COUNT, and '\0' when the
// text has none (a single address, all in `first`).
struct RangeParts {
  std::string_view first;
  char separator = '\0';
  std::string_view second;
};
RangeParts SplitRange(std::string_view text);

// Reads the addresses and values a user writes to the tools (options, test
// files, state files, the debugger) as operands of the source language,
// with the program's symbols: &H1C, 0x1C, decimal, 'A', names, local names
// ("STRREV.find", or ".find" within a scope) and every operator. A bare
// number is decimal, as in the source.
class ValueReader {
 public:
  ValueReader() = default;
  explicit ValueReader(SymbolList symbols) : symbols_(std::move(symbols)) {}

  // `scope` is the routine a bare local name (".find") belongs to; empty
  // where none is known.
  ValueRead Read(std::string_view text, std::string_view scope = {}) const;
  // FIRST-LAST or FIRST+COUNT (see SplitRange); a single address is a range
  // of one when `single` allows it.
  RangeRead ReadRange(std::string_view text, bool single, std::string_view scope = {}) const;

  // The name of the last ordinary label at or below `address`: the scope of
  // the code there. Empty when there is none.
  std::string ScopeAt(uint16_t address) const;

  const SymbolList& Symbols() const { return symbols_; }

 private:
  std::string UndefinedMessage(std::string_view text, std::string_view name) const;

  // A lookup marks a symbol used, which nothing here reads.
  mutable SymbolList symbols_;
};

// The hexadecimal reading of a bare decimal number of at most four digits
// ("7036" -> &H7036), for an address copied from a listing; none when the
// text is anything else or both readings agree.
std::optional<uint16_t> HexReadingOf(std::string_view text);

// "7036 is decimal (&H1B7C), outside WHAT; &H7036 is inside it".
std::string HexReadingWarning(std::string_view text, uint16_t decimal, uint16_t hex,
                              std::string_view what);

}  // namespace hd61700
