#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_code.h"

namespace hd61700 {

enum SymbolType : uint8_t { Constant = 0, Address = 1 };

struct Symbol {
  std::string_view name;  // kept by the SymbolList that holds the symbol
  uint16_t value = 0;
  uint8_t type = Constant;
};

// A command-line definition NAME=VALUE, kept as text.
struct PredefinedSymbol {
  std::string name;
  std::string value;
};

// The symbols of one run in definition order (the order of the map list),
// with an open-addressing hash index beside it and every name stored once in
// blocks that never move, so that neither a lookup nor an insertion builds a
// string and large programs stay fast.
class SymbolList {
 public:
  ErrorCode InsertSymbol(std::string_view name, uint16_t value, uint8_t type);
  // Finds `name`. An ORG operand turns the symbol into an Address for good;
  // the symbol's type is ORed into `relocatableFlag`. Returns UndefinedLabel
  // with nothing changed when the name is unknown.
  ErrorCode LookupSymbol(std::string_view name, uint16_t& value, bool orgOperand,
                         bool& relocatableFlag);
  const std::vector<Symbol>& Symbols() const { return symbols_; }
  size_t count() const { return symbols_.size(); }
  void Clear();

 private:
  // One place of the index: the symbol's number plus one (0 while the place
  // is free) and the hash of its name, compared before the name itself.
  struct Slot {
    uint32_t hash = 0;
    uint32_t symbol = 0;
  };

  // The slot that holds `name`, or the free slot where it would go.
  Slot& FindSlot(std::string_view name, uint32_t hash);
  void GrowIndex();
  std::string_view StoreName(std::string_view name);

  std::vector<Symbol> symbols_;
  std::vector<Slot> index_;  // a power of two in size, at most 3/4 full
  std::vector<std::unique_ptr<char[]>> nameBlocks_;
  size_t nameBlockUsed_ = 0;
};

// Form check of a name from the source or the command line: 9 empty, 4 over
// 16 characters, 14 a leading digit or a character outside A-Z a-z 0-9 @ _.
ErrorCode CheckSymbolName(std::string_view name);

struct PredefinedOverride {
  ErrorCode error = ErrorCode::Ok;  // of the first failed insertion
  bool labelPredefined = false;     // the EQU then defines nothing itself
};

// For a resolved first-pass EQU of `label` while command-line definitions
// exist: binds every alias NAME=label to `value` (as a Constant) and tells
// whether `label` itself is predefined.
PredefinedOverride ApplyPredefinedOverride(SymbolList& symbols,
                                           std::span<const PredefinedSymbol> definitions,
                                           std::string_view label, uint16_t value);

}  // namespace hd61700
