/*
 * Turns a program's symbols, macros, address ranges and entry points into text and reads such text
 * back. Reading cuts the text into lines and the lines into fields, then ReadRecord checks one
 * record and appends it to the SymbolFile. Errors travel up as a reason string, where empty means
 * success, and the first one ends the reading. Writer and reader share the keywords and kind words
 * below, so changing one changes both and makes existing files unreadable.
 */
#include "loader/symbol_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "common/text_util.h"
#include "expr/local_names.h"

namespace hd61700 {

namespace {

constexpr std::string_view kAddressRecord = "ADDRESS";
constexpr std::string_view kConstantRecord = "CONSTANT";
constexpr std::string_view kCodeRecord = "CODE";
constexpr std::string_view kDataRecord = "DATA";
constexpr std::string_view kEntryRecord = "ENTRY";
constexpr std::string_view kMacroRecord = "MACRO";
constexpr char kCommentMark = ';';
// The longest record is a symbol with its kind: keyword, value, name, kind.
constexpr size_t kMaxFields = 4;

// The words of a symbol's kind, by SymbolKind (Unknown has none).
constexpr std::array<std::string_view, 6> kKindWords = {"",      "CODE", "DATA",
                                                        "LABEL", "EQU",  "DEFINED"};
// The enum's value is the index, so the words must keep its order; a kind inserted before Defined
// stops the build here until it has a word.
static_assert(kKindWords.size() == static_cast<size_t>(SymbolKind::Defined) + 1);

// Starts at 1 so that the empty word of Unknown can never match. The comparison is exact, so
// "code" is no kind.
std::optional<SymbolKind> KindOfWord(std::string_view word) {
  for (size_t kind = 1; kind < kKindWords.size(); ++kind) {
    if (kKindWords[kind] == word) {
      return static_cast<SymbolKind>(kind);
    }
  }
  return std::nullopt;
}

// The leading blank separates the value from the field before it; ParseHex takes at most the four
// digits asked for here.
void AppendValue(std::string& out, uint16_t value) {
  out += ' ';
  AppendHex(out, value, 4);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The blank-separated fields of a line; more than kMaxFields + 1 are
// counted but not kept.
struct Fields {
  // Views into the line, so they must not outlive the text being read.
  std::array<std::string_view, kMaxFields + 1> items;
  size_t count = 0;
};

Fields SplitSymbolFields(std::string_view line) {
  Fields fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) {
      ++at;
    }
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) {
      ++at;
    }
    // Blanks at the end of a line leave `at` equal to `start`, which adds no field.
    if (at > start) {
      if (fields.count < fields.items.size()) {
        fields.items[fields.count] = line.substr(start, at - start);
      }
      // Counts past the array's end too, so a line of seven fields is still refused as having too
      // many.
      ++fields.count;
    }
  }
  return fields;
}

// The limit of four digits keeps the value within 16 bits. "1aF" goes 1, then 1 * 16 + 10 = 26,
// then 26 * 16 + 15 = 431.
std::optional<uint16_t> ParseHex(std::string_view text) {
  if (text.empty() || text.size() > 4) {
    return std::nullopt;
  }
  uint16_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = static_cast<uint16_t>(value * 16 + digit);
  }
  return value;
}

// A symbol's name as the table holds it: a name, or a local label's full
// name (a scope's name, a dot, a name).
bool IsSymbolFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxFullName) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' ||
           c == '_' || c == '.' || c == '#';
  });
}

// A MACRO record: a macro's name, once.
std::string ReadMacroRecord(const Fields& fields, SymbolFile& file) {
  if (fields.count != 2) {
    return fields.count < 2 ? "a field is missing" : "too many fields";
  }
  const std::string name(fields.items[1]);
  // A dot belongs to a local label's full name, so a macro may not have one.
  if (!IsSymbolFileName(name) || name.find('.') != std::string::npos) {
    return "not a macro name: " + name;
  }
  // Macros are compared only with each other; a symbol may have the same name.
  if (std::find(file.macros.begin(), file.macros.end(), name) != file.macros.end()) {
    return "the macro " + name + " is given twice";
  }
  file.macros.push_back(name);
  return {};
}

// Reads one record into `file`; the reason it is refused, or empty.
std::string ReadRecord(const Fields& fields, SymbolFile& file, std::set<std::string>& names) {
  // Needs at least one field, which ReadSymbolFile ensures by skipping blank lines.
  const std::string_view keyword = fields.items[0];
  if (keyword == kMacroRecord) {
    return ReadMacroRecord(fields, file);
  }
  const bool symbol = keyword == kAddressRecord || keyword == kConstantRecord;
  const bool range = keyword == kCodeRecord || keyword == kDataRecord;
  // The counts include the keyword: ENTRY has 2 fields, a range 3, a symbol 3 or 4.
  const size_t expected = keyword == kEntryRecord ? 2 : 3;
  if (!symbol && !range && keyword != kEntryRecord) {
    return "unknown record " + std::string(keyword);
  }
  // A symbol's kind is an optional fourth field.
  const size_t most = symbol ? expected + 1 : expected;
  if (fields.count < expected || fields.count > most) {
    return fields.count < expected ? "a field is missing" : "too many fields";
  }
  const std::optional<uint16_t> first = ParseHex(fields.items[1]);
  if (!first) {
    return "not a hexadecimal value of 1 to 4 digits: " + std::string(fields.items[1]);
  }
  if (keyword == kEntryRecord) {
    file.entries.push_back(*first);
    return {};
  }
  if (range) {
    const std::optional<uint16_t> last = ParseHex(fields.items[2]);
    if (!last) {
      return "not a hexadecimal value of 1 to 4 digits: " + std::string(fields.items[2]);
    }
    // Equal ends are fine: "CODE 1000 1000" is a range of one address.
    if (*last < *first) {
      return "the range ends before it begins";
    }
    (keyword == kCodeRecord ? file.code : file.data).push_back({*first, *last});
    return {};
  }
  const std::string name(fields.items[2]);
  if (!IsSymbolFileName(name)) {
    return "not a symbol name: " + name;
  }
  std::optional<SymbolKind> kind = SymbolKind::Unknown;
  if (fields.count == 4) {
    kind = KindOfWord(fields.items[3]);
    if (!kind) {
      return "not a kind of symbol (CODE, DATA, LABEL, EQU or DEFINED): " +
             std::string(fields.items[3]);
    }
  }
  // Addresses and constants share this one set, so a name may stand in only one of the two. It
  // comes after the other checks, so only an accepted symbol enters the set.
  if (!names.insert(name).second) {
    return "the symbol " + name + " is given twice";
  }
  file.symbols.push_back({name, *first,
                          keyword == kAddressRecord ? SymbolType::Address : SymbolType::Constant,
                          *kind});
  return {};
}

}  // namespace

// Leaves each kind Unknown, so these entries are written without a fourth field unless the caller
// fills it in.
std::vector<SymbolFileEntry> SortedSymbols(const SymbolList& symbols) {
  std::vector<SymbolFileEntry> entries;
  entries.reserve(symbols.count());
  for (const Symbol& symbol : symbols.Symbols()) {
    entries.push_back({std::string(symbols.NameOf(symbol)), symbol.value, symbol.type});
  }
  std::sort(entries.begin(), entries.end(),
            [](const SymbolFileEntry& a, const SymbolFileEntry& b) { return a.name < b.name; });
  return entries;
}

// `source` goes into the comment line as it is, so it must not contain a line break.
std::string FormatSymbolFile(const SymbolFile& file, std::string_view source) {
  std::string out;
  out += kCommentMark;
  out += " hd61700 symbols of ";
  out += source;
  out += '\n';
  for (const SymbolFileEntry& entry : file.symbols) {
    // A label START at &H1234 becomes "ADDRESS 1234 START LABEL".
    out += entry.type == SymbolType::Address ? kAddressRecord : kConstantRecord;
    AppendValue(out, entry.value);
    out += ' ';
    out += entry.name;
    if (entry.kind != SymbolKind::Unknown) {
      out += ' ';
      out += kKindWords[static_cast<size_t>(entry.kind)];
    }
    out += '\n';
  }
  for (const std::string& macro : file.macros) {
    out += kMacroRecord;
    out += ' ';
    out += macro;
    out += '\n';
  }
  // The pairs hold pointers so that the lists are not copied.
  for (const auto& [keyword, ranges] :
       {std::pair{kCodeRecord, &file.code}, std::pair{kDataRecord, &file.data}}) {
    for (const RangeRecord& range : *ranges) {
      out += keyword;
      AppendValue(out, range.first);
      AppendValue(out, range.last);
      out += '\n';
    }
  }
  for (const uint16_t entry : file.entries) {
    out += kEntryRecord;
    AppendValue(out, entry);
    out += '\n';
  }
  return out;
}

SymbolFileReading ReadSymbolFile(std::string_view text) {
  SymbolFileReading reading;
  std::set<std::string> names;
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break leaves nothing to read, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Lines ending in CR LF would otherwise carry the CR in their last field.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const Fields fields = SplitSymbolFields(line);
    // The count is tested first because a blank line has no first character. A semicolon opens a
    // comment only at the start of a line: "ENTRY 1000 ;x" has three fields and is refused.
    if (fields.count == 0 || fields.items[0].front() == kCommentMark) {
      continue;
    }
    const SymbolFile& file = reading.file;
    // ReadRecord adds at most one item, so the list that has grown tells where the line number
    // belongs. This keeps each list of lines parallel to its list of records; symbols and macros
    // get no line.
    const size_t code = file.code.size();
    const size_t data = file.data.size();
    const size_t entries = file.entries.size();
    std::string reason = ReadRecord(fields, reading.file, names);
    if (!reason.empty()) {
      // The records read before this line stay in `file`, so a caller must look at `failedLine`
      // before using it.
      reading.failedLine = number;
      reading.reason = std::move(reason);
      return reading;
    }
    if (file.code.size() != code) {
      reading.lines.code.push_back(number);
    } else if (file.data.size() != data) {
      reading.lines.data.push_back(number);
    } else if (file.entries.size() != entries) {
      reading.lines.entries.push_back(number);
    }
  }
  return reading;
}

int NamingRank(const SymbolFileEntry& symbol) {
  switch (symbol.kind) {
    case SymbolKind::Code:
    case SymbolKind::Data:
    case SymbolKind::Label:
      // Only labels are split by the local mark: 0 without it, 1 with it, both ahead of the 2 of
      // an Unknown kind.
      return symbol.name.find(kLocalMark) == std::string::npos ? 0 : 1;
    case SymbolKind::Unknown:
      return 2;
    case SymbolKind::Equ:
      return 3;
    case SymbolKind::Defined:
      break;
  }
  return 4;
}

}  // namespace hd61700
