#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/addressing.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// What an editor's language server and a debugger ask of a run: which
// statement sits at an address and which addresses a line has, and where
// each symbol and macro was defined. Plain values, kept by a run that
// indexes its source (Options::IndexSource).

// A file the run read, as its number in the run's files read (the source
// first); kNoFile where no file is concerned.
inline constexpr uint32_t kNoFile = UINT32_MAX;

struct SourcePlace {
  uint32_t file = kNoFile;
  uint32_t line = 0;    // from 1
  uint32_t column = 0;  // from 1; 0: not known

  friend bool operator==(const SourcePlace&, const SourcePlace&) = default;
};

// A statement of the second pass that takes bytes: an instruction, DB, DW,
// DS or #INCBIN. A line of an expansion is a line of the macro's body in
// the file that defines it; each expansion gives it a record of its own.
struct StatementAddress {
  SourcePlace place;  // its file and line
  uint16_t address = 0;
  uint32_t length = 0;  // in bytes, in word mode too
  bool expanded = false;
  // For a line of an expansion: the line that called the macro.
  SourcePlace calledFrom;
  bool data = false;  // DB, DW, DS or #INCBIN, not an instruction

  friend bool operator==(const StatementAddress&, const StatementAddress&) = default;
};

// What defined a symbol: a label of an address, an EQU, or the command
// line (a NAME=VALUE definition, also one bound by the EQU of its VALUE).
enum class SymbolOrigin : uint8_t { Label, Equ, CommandLine };

struct SymbolDefinition {
  std::string name;  // a local label's full name, "SCOPE.name"
  uint16_t value = 0;
  SymbolType type = SymbolType::Constant;
  SymbolOrigin origin = SymbolOrigin::Label;
  // A local label's scope: the ordinary label it belongs to, or for a
  // label of an expansion the expansion's own scope ("NAME#1"); empty for
  // any other symbol.
  std::string scope;
  SourcePlace place;  // of the name; none for the command line's
  bool used = false;  // an expression of the source named it

  friend bool operator==(const SymbolDefinition&, const SymbolDefinition&) = default;
};

struct MacroDefinition {
  std::string name;
  std::vector<std::string> parameters;
  SourcePlace place;  // the MACRO line (no column)

  friend bool operator==(const MacroDefinition&, const MacroDefinition&) = default;
};

struct SourceIndex {
  std::vector<StatementAddress> statements;  // in the order of the second pass
  std::vector<SymbolDefinition> symbols;     // in definition order
  std::vector<MacroDefinition> macros;       // in definition order
};

// The statement whose bytes hold `address`, or none; the first placed
// when ORG made several overlap.
const StatementAddress* StatementAt(const SourceIndex& index, uint16_t address,
                                    Addressing addressing);

// Every statement of `line` of file `file`, in order: one for a line read
// once, one per expansion for a line of a macro's body.
std::vector<StatementAddress> StatementsOfLine(const SourceIndex& index, uint32_t file,
                                               uint32_t line);

}  // namespace hd61700
