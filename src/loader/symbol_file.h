#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expr/symbol_table.h"

namespace hd61700 {

// What defined a symbol, as the optional fourth field of its record says:
// a label of an instruction, of data or of neither (the end of the
// program, say), an EQU, or a definition of the command line. A file
// written before kinds existed leaves it Unknown.
enum class SymbolKind : uint8_t { Unknown, Code, Data, Label, Equ, Defined };

// The text that carries a program's symbols to the other tools (the
// disassembler, the simulator): one record a line, laid out in
// docs/symbol_file.md.
struct SymbolFileEntry {
  std::string name;
  uint16_t value = 0;
  SymbolType type = SymbolType::Constant;
  SymbolKind kind = SymbolKind::Unknown;

  bool operator==(const SymbolFileEntry&) const = default;
};

// Which of the names of one address names it, the lowest first: a label,
// a local label, a name of a file without kinds, an EQU, a command-line
// definition; the tools take the first of equal rank in the file.
int NamingRank(const SymbolFileEntry& symbol);

// An address range of a CODE or DATA record, `first` to `last` included.
struct RangeRecord {
  uint16_t first = 0;
  uint16_t last = 0;

  bool operator==(const RangeRecord&) const = default;
};

struct SymbolFile {
  std::vector<SymbolFileEntry> symbols{};
  std::vector<RangeRecord> code{};    // ranges that hold instructions
  std::vector<RangeRecord> data{};    // ranges that hold data
  std::vector<uint16_t> entries{};    // addresses where execution may begin
  std::vector<std::string> macros{};  // the macros the source defined

  bool operator==(const SymbolFile&) const = default;
};

// Whether a label is one of the program's places (code, data or neither).
constexpr bool IsLabelKind(SymbolKind kind) {
  return kind == SymbolKind::Code || kind == SymbolKind::Data || kind == SymbolKind::Label;
}

// The symbols of one run as entries, sorted by name (byte order).
std::vector<SymbolFileEntry> SortedSymbols(const SymbolList& symbols);

// The text of `file`: a comment line naming `source`, the symbols in the
// order given, the macros, then the code and data ranges and the entry
// points.
std::string FormatSymbolFile(const SymbolFile& file, std::string_view source);

// The line of each CODE, DATA and ENTRY record, in the order of the
// file's lists, for messages about a record that was read.
struct RecordLines {
  std::vector<size_t> code{};
  std::vector<size_t> data{};
  std::vector<size_t> entries{};
};

struct SymbolFileReading {
  SymbolFile file;
  size_t failedLine = 0;  // 0 when the whole text was read
  std::string reason;     // why that line was refused
  RecordLines lines{};
};

// Reads a symbol file back; stops at the first line it cannot take.
SymbolFileReading ReadSymbolFile(std::string_view text);

}  // namespace hd61700
