#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_code.h"

namespace hd61700 {

// An Address symbol names a place in the program (a label, or a value an
// ORG named); a Constant is any other value.
enum class SymbolType : uint8_t { Constant, Address };

// What a lookup found: UndefinedLabel (value 0) when the name is unknown.
struct SymbolLookup {
  ErrorCode error = ErrorCode::Ok;
  uint16_t value = 0;
  bool namesAddress = false;  // the symbol is an Address
};

// The longest name the source or the command line may give a symbol.
constexpr size_t kMaxSymbolName = 16;
// The longest name the table holds: a local label's full name, its scope's
// name, a dot and its own name (a longer one is refused, never found).
constexpr size_t kMaxFullName = 32;

// One symbol: 24 bytes, so that the records of a large program take few
// pages. Its name's first kMaxSymbolName characters, which are the whole of
// nearly every name, are held in place, zero-padded, so that a lookup
// compares and reads a single record; a longer name (a local label's full
// name) is kept whole by the list. SymbolList::NameOf gives the name.
class Symbol {
 public:
  uint16_t value = 0;
  SymbolType type = SymbolType::Constant;
  bool used = false;  // a lookup found it: the source named it

 private:
  friend class SymbolList;
  using Head = std::array<char, kMaxSymbolName>;

  Symbol(const Head& head, uint32_t longName, uint16_t value, SymbolType type)
      : value(value), type(type), head_(head), longName_(longName) {}

  Head head_{};
  uint32_t longName_ = 0;  // the number of a longer name in the list plus one; 0 for none
};
static_assert(sizeof(Symbol) <= 24);

// A command-line definition NAME=VALUE, kept as text.
struct PredefinedSymbol {
  std::string name;
  std::string value;
};

// The symbols of one run in definition order (the order of the map list),
// with an open-addressing hash index beside it, so that neither a lookup nor
// an insertion builds a string or follows more than the index slot and the
// symbol's own record, and large programs stay fast.
class SymbolList {
 public:
  // The most symbols one list can number; a smaller limit may be set.
  static constexpr size_t kMaxSymbols = (size_t{1} << 24) - 1;
  explicit SymbolList(size_t maxSymbols = kMaxSymbols)
      : maxSymbols_(std::min(maxSymbols, kMaxSymbols)) {}

  // LabelAlreadyDefined when the name is taken, OperandTooLong when it is
  // over kMaxFullName characters, CouldNotDefineLabel when the list is
  // full (at kMaxSymbols, more than the lines a pass may have).
  [[nodiscard]] ErrorCode InsertSymbol(std::string_view name, uint16_t value, SymbolType type);
  // Finds `name` for the source, which thereby uses it. An ORG operand
  // turns the symbol into an Address for good. Nothing changes when the
  // name is unknown.
  SymbolLookup LookupSymbol(std::string_view name, bool orgOperand = false);
  // The symbol named `name`, or none, without counting a use.
  const Symbol* Find(std::string_view name) const;
  // Its number in definition order (its place in Symbols()), or none.
  std::optional<size_t> NumberOf(std::string_view name) const;
  const std::deque<Symbol>& Symbols() const { return symbols_; }
  std::string_view NameOf(const Symbol& symbol) const;
  size_t count() const { return symbols_.size(); }
  void Clear();

 private:
  // One place of the index: the symbol's number plus one in the low bits (0
  // while the place is free) and the top bits of its name's hash above,
  // compared before the name itself. Four bytes a place keep the index of a
  // large program small enough to stay in the cache.
  using Slot = uint32_t;

  // A name as a lookup compares it: its head as a record holds it, and
  // the whole of a rare longer name (empty for a name that fits the head).
  struct NameKey {
    Symbol::Head head{};
    std::string_view longName;
  };
  static NameKey KeyOf(std::string_view name);
  // The whole name of a symbol whose name is longer than its head; empty
  // for any other.
  std::string_view LongNameOf(const Symbol& symbol) const;
  NameKey KeyOf(const Symbol& symbol) const;
  static uint32_t HashOf(const NameKey& key);
  bool Names(const Symbol& symbol, const NameKey& key) const;

  // The slot that holds a symbol named as `key`, or the free slot where it
  // would go.
  Slot& FindSlot(const NameKey& key, uint32_t hash);
  // Doubles the index and places every symbol in it again.
  void GrowIndex();

  // A deque grows without moving what it holds: no copy, and each page of
  // records is touched once.
  std::deque<Symbol> symbols_;
  std::vector<std::string> longNames_;  // the names over kMaxSymbolName characters
  std::vector<Slot> index_;             // a power of two in size, at most 3/4 full
  size_t maxSymbols_;
};

// A to Z, a to z, 0 to 9, @ and _: the characters of a name.
bool IsNameCharacter(char c);

// Form check of a name from the source or the command line: 9 empty, 4 over
// 16 characters, 14 a leading digit or a character outside A-Z a-z 0-9 @ _.
[[nodiscard]] ErrorCode CheckSymbolName(std::string_view name);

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
