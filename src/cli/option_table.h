#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hd61700::cli {

// How an option takes its value.
enum class ValueUse : uint8_t {
  None,      // a switch: --bin
  Next,      // -o FILE, -oFILE, --org ADDR, --org=ADDR: the next argument, whatever
             // it is; given again, the last one counts
  Each,      // as Next, and every one given counts: -I DIR
  Attached,  // --trace[=FILE]: only after "=", so that the next argument is never
             // the option's (long names only)
  List,      // --test FILE...: a switch to the reader, the tool takes the plain
             // arguments after it (long names only)
  Operand,   // no option: a plain argument the help describes (INPUT)
};

// One row of a tool's option table: the option's spellings, the name of its
// value and the text --help shows for it. `id` is the tool's own code of the
// option, an enumeration of uint8_t.
struct OptionEntry {
  template <typename Id>
  constexpr OptionEntry(Id code, std::string_view shortSpelling, std::string_view longSpelling,
                        std::string_view value, ValueUse use, std::string_view text)
      : id(static_cast<uint8_t>(code)),
        shortName(shortSpelling),
        longName(longSpelling),
        valueName(value),
        valueUse(use),
        help(text) {
    static_assert(std::is_enum_v<Id> && std::is_same_v<std::underlying_type_t<Id>, uint8_t>);
  }

  template <typename Id>
  constexpr Id IdAs() const {
    return static_cast<Id>(id);
  }

  uint8_t id;
  std::string_view shortName;  // "-I"; empty when there is none
  std::string_view longName;   // "--out-dir"; empty when there is none
  std::string_view valueName;  // "DIR"; empty for a switch
  ValueUse valueUse;
  std::string_view help;  // its lines, "\n" between them
};

// Whether the command line must give the option a value.
constexpr bool NeedsValue(const OptionEntry& entry) {
  return entry.valueUse == ValueUse::Next || entry.valueUse == ValueUse::Each;
}

// The name messages give an option: its short one, else its long one.
constexpr std::string_view NameOf(const OptionEntry& entry) {
  return entry.shortName.empty() ? entry.longName : entry.shortName;
}

constexpr bool IsWellFormedShortName(std::string_view name) {
  const auto letterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return name.size() == 2 && name[0] == '-' && letterOrDigit(name[1]);
}

constexpr bool IsWellFormedLongName(std::string_view name) {
  if (name.size() < 3 || !name.starts_with("--") || name[2] < 'a' || name[2] > 'z') {
    return false;
  }
  for (const char c : name.substr(3)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
      return false;
    }
  }
  return true;
}

constexpr bool IsWellFormedEntry(const OptionEntry& entry) {
  const bool hasShort = !entry.shortName.empty();
  const bool hasLong = !entry.longName.empty();
  if ((hasShort && !IsWellFormedShortName(entry.shortName)) ||
      (hasLong && !IsWellFormedLongName(entry.longName)) || entry.help.empty() ||
      entry.help.ends_with('\n') || (entry.valueUse == ValueUse::None) != entry.valueName.empty()) {
    return false;
  }
  switch (entry.valueUse) {
    case ValueUse::Operand:
      return !hasShort && !hasLong;
    case ValueUse::Attached:
    case ValueUse::List:
      return !hasShort && hasLong;
    case ValueUse::None:
    case ValueUse::Next:
    case ValueUse::Each:
      return hasShort || hasLong;
  }
  return false;
}

// What each tool checks of its table at compile time: every spelling is a
// dash and a letter or digit, or two dashes and a lower-case word; every
// option has a spelling, a help text, and a value name exactly when it
// takes a value; no spelling and no id is used twice.
constexpr bool IsWellFormedTable(std::span<const OptionEntry> table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (!IsWellFormedEntry(table[i])) {
      return false;
    }
    for (size_t j = 0; j < i; ++j) {
      const auto sameSpelling = [](std::string_view a, std::string_view b) {
        return !a.empty() && a == b;
      };
      if (table[j].id == table[i].id || sameSpelling(table[j].shortName, table[i].shortName) ||
          sameSpelling(table[j].longName, table[i].longName)) {
        return false;
      }
    }
  }
  return true;
}

// One argument read, in command-line order: an option of the table (one
// argument may hold several, "-kq"), a plain argument, or an argument that
// looks like an option ("-x", "--name", "--bin=1") but is none of the
// table's.
struct Argument {
  enum Kind : uint8_t { Option, Plain, Unknown };
  Kind kind = Plain;
  const OptionEntry* option = nullptr;  // of an Option
  // Of an Option: its value, empty when it is written empty or the command
  // line ends before it; none for a switch and for --trace without "=FILE".
  std::optional<std::string> value;
  std::string text;  // of a Plain or Unknown argument: as written
};

struct ArgumentReading {
  std::vector<Argument> arguments;
  std::string error;  // CLI11's message when it refused the command line
};

// Tells whether a plain argument owns the argument after it, which is then
// plain whatever it looks like (the assembler's classic "/o NAME").
using OwnsNextArgument = bool (*)(std::string_view argument);

// Reads `arguments` (those after the program name) with CLI11 against the
// options of `table`. Options may stand anywhere; "--" makes the arguments
// after it plain.
ArgumentReading ReadArguments(std::span<const OptionEntry> table,
                              std::span<const std::string_view> arguments,
                              OwnsNextArgument ownsNext = nullptr);

// How --help and the manual pages show an option: "-k, --keep-going",
// "--org ADDR", "--trace[=FILE]", "--test FILE...", "INPUT".
std::string OptionLabel(const OptionEntry& entry);

// Every entry of the table as --help lists it: two spaces, the label, then
// the help text from `column` on (after two more spaces when the label
// reaches that far), each further line of it indented to `column`.
std::string FormatOptionList(std::span<const OptionEntry> table, size_t column);

// The entry with `id`, or none.
const OptionEntry* FindEntry(std::span<const OptionEntry> table, uint8_t id);

// "unknown option --bogus", with " (did you mean --bin?)" where one of the
// table's names is clearly the closest to the name written (its value, after
// "=", left out).
std::string UnknownOptionText(std::span<const OptionEntry> table, std::string_view argument);

// "[--org ADDR]", "[--entry ADDR]...", "INPUT": one option of a synopsis.
std::string SynopsisItem(const OptionEntry& entry);

// A synopsis: `start` ("usage: hd61700dis"), then one row after another of
// the options named by `rows`, each as SynopsisItem shows it; each row
// after the first starts under the first option.
template <typename Id>
std::string FormatSynopsis(std::string_view start, std::span<const OptionEntry> table,
                           std::initializer_list<std::initializer_list<Id>> rows) {
  std::string text(start);
  const std::string indent(start.size() + 1, ' ');
  bool firstRow = true;
  for (const std::initializer_list<Id>& row : rows) {
    text += firstRow ? " " : indent;
    firstRow = false;
    bool firstItem = true;
    for (const Id id : row) {
      if (const OptionEntry* entry = FindEntry(table, static_cast<uint8_t>(id))) {
        text += firstItem ? "" : " ";
        firstItem = false;
        text += SynopsisItem(*entry);
      }
    }
    text += '\n';
  }
  return text;
}

}  // namespace hd61700::cli
