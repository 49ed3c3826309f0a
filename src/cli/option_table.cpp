#include "cli/option_table.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "common/closest_name.h"

namespace hd61700::cli {

namespace {

// CLI11 reads the options, their values, "--" and the plain arguments,
// except where it would read them otherwise than the tools do; those the
// reader reads itself:
// - "--name=VALUE" of a switch (CLI11 would read "--bin=0" as the switch off),
// - "--name=" of an option with a value (CLI11 would take the next argument),
// - every form of an Attached option (CLI11 would take the next argument),
// - the argument a tool's word owns ("-q" of "/o -q").
// Each of them, and the place after the last argument (where an option
// whose value is missing finds none), goes to CLI11 as a placeholder: a NUL
// byte, which no argument of a command line can hold, then its number. A
// placeholder is a plain argument to CLI11, so it keeps its place among
// them, or the value of the option before it. An argument that starts with
// a NUL all the same is set aside as plain, so that every placeholder is
// the reader's own.
constexpr char kPlaceholderMark = '\0';

struct SetAside {
  Argument argument;    // what it reads as among the plain arguments
  std::string written;  // as written, when an option takes it as its value
  bool ends = false;    // the place after the last argument
};

struct OptionRead {
  size_t entry = 0;
  std::optional<std::string> value;  // as CLI11 gave it
  size_t plainBefore = 0;            // the plain arguments read before it
};

Argument OptionArgument(const OptionEntry& entry, std::optional<std::string> value) {
  return {Argument::Option, &entry, std::move(value), {}};
}

Argument TextArgument(Argument::Kind kind, std::string_view text) {
  return {kind, nullptr, std::nullopt, std::string(text)};
}

bool LooksLikeOption(std::string_view text) {
  return text.size() > 1 && text.starts_with('-');
}

// "-k,--keep-going", as CLI11 names an option.
std::string CliNames(const OptionEntry& entry) {
  if (entry.shortName.empty() || entry.longName.empty()) {
    return std::string(NameOf(entry));
  }
  return std::string(entry.shortName) + "," + std::string(entry.longName);
}

class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<const OptionEntry> table) : table_(table) {}

  ArgumentReading Read(std::span<const std::string_view> arguments, OwnsNextArgument ownsNext) {
    std::vector<std::string> handed = Hand(arguments, ownsNext);
    CLI::App app;
    try {
      Declare(app);
      std::reverse(handed.begin(), handed.end());  // CLI11 reads from the back
      app.parse(handed);
    } catch (const CLI::Error& error) {
      return {{}, error.what()};
    }
    return {Merge(app.remaining()), {}};
  }

 private:
  std::string Placeholder(SetAside setAside) {
    setAside_.push_back(std::move(setAside));
    return kPlaceholderMark + std::to_string(setAside_.size() - 1);
  }

  const SetAside& Resolve(std::string_view placeholder) const {
    size_t index = 0;
    std::from_chars(placeholder.data() + 1, placeholder.data() + placeholder.size(), index);
    return setAside_.at(index);
  }

  // The forms of a long option that the reader reads itself.
  std::optional<Argument> ReadLongForm(std::string_view argument) const {
    if (!argument.starts_with("--")) {
      return std::nullopt;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool attached = equals != std::string_view::npos;
    for (const OptionEntry& entry : table_) {
      if (entry.longName != name) {
        continue;
      }
      const std::string_view value = attached ? argument.substr(equals + 1) : "";
      switch (entry.valueUse) {
        case ValueUse::Attached:
          return OptionArgument(entry, attached ? std::optional<std::string>(value) : std::nullopt);
        case ValueUse::None:
        case ValueUse::List:
          return attached ? std::optional(TextArgument(Argument::Unknown, argument)) : std::nullopt;
        case ValueUse::Next:
        case ValueUse::Each:
          return attached && value.empty() ? std::optional(OptionArgument(entry, ""))
                                           : std::nullopt;
        case ValueUse::Operand:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Whether `argument` is an option that takes the next argument as its
  // value ("-I", "--out-dir").
  bool TakesNext(std::string_view argument) const {
    for (const OptionEntry& entry : table_) {
      const bool spelt = (!entry.shortName.empty() && argument == entry.shortName) ||
                         (!entry.longName.empty() && argument == entry.longName);
      if (spelt && NeedsValue(entry)) {
        return true;
      }
    }
    return false;
  }

  // The arguments as CLI11 gets them. A word that owns the next argument
  // does not when it is itself an option's value ("-I /o").
  std::vector<std::string> Hand(std::span<const std::string_view> arguments,
                                OwnsNextArgument ownsNext) {
    std::vector<std::string> handed;
    bool owned = false;
    bool optionValue = false;
    for (const std::string_view argument : arguments) {
      const std::optional<Argument> longForm = ReadLongForm(argument);
      if (owned || argument.starts_with(kPlaceholderMark)) {
        handed.push_back(
            Placeholder({TextArgument(Argument::Plain, argument), std::string(argument)}));
      } else if (longForm) {
        handed.push_back(Placeholder({*longForm, std::string(argument)}));
      } else {
        handed.emplace_back(argument);
      }
      const bool plain = !owned && !optionValue;
      owned = plain && ownsNext != nullptr && ownsNext(argument);
      optionValue = plain && TakesNext(argument);
    }
    handed.push_back(Placeholder({{}, {}, true}));
    return handed;
  }

  // Every option but the Attached ones (read before) and the operands, each
  // noting where it stands among the plain arguments as CLI11 reads it.
  void Declare(CLI::App& app) {
    app.set_help_flag();
    app.allow_extras();
    for (size_t i = 0; i < table_.size(); ++i) {
      const OptionEntry& entry = table_[i];
      const auto note = [this, &app, i](std::optional<std::string> value) {
        read_.push_back({i, std::move(value), app.remaining_size()});
      };
      switch (entry.valueUse) {
        case ValueUse::None:
        case ValueUse::List:
          app.add_flag_callback(CliNames(entry), [note] { note(std::nullopt); })
              ->trigger_on_parse();
          break;
        case ValueUse::Next:
        case ValueUse::Each:
          app.add_option(CliNames(entry),
                         [note](const CLI::results_t& values) {
                           for (const std::string& value : values) {
                             note(value);
                           }
                           return true;
                         })
              ->expected(1)
              ->trigger_on_parse();
          break;
        case ValueUse::Attached:
        case ValueUse::Operand:
          break;
      }
    }
  }

  // A value that is a placeholder is the argument as written, or empty
  // where the command line ended.
  std::optional<std::string> ValueOf(std::optional<std::string> value) const {
    if (!value || !value->starts_with(kPlaceholderMark)) {
      return value;
    }
    const SetAside& setAside = Resolve(*value);
    return setAside.ends ? std::string() : setAside.written;
  }

  // The options and the plain arguments in command-line order.
  std::vector<Argument> Merge(const std::vector<std::string>& plain) const {
    std::vector<Argument> arguments;
    size_t next = 0;
    bool afterDashes = false;
    const auto takePlain = [&](size_t count) {
      for (; next < count && next < plain.size(); ++next) {
        const std::string& text = plain[next];
        if (text.starts_with(kPlaceholderMark)) {
          const SetAside& setAside = Resolve(text);
          if (!setAside.ends) {
            arguments.push_back(afterDashes ? TextArgument(Argument::Plain, setAside.written)
                                            : setAside.argument);
          }
        } else if (!afterDashes && text == "--") {
          afterDashes = true;
        } else {
          const bool unknown = !afterDashes && LooksLikeOption(text);
          arguments.push_back(TextArgument(unknown ? Argument::Unknown : Argument::Plain, text));
        }
      }
    };
    for (const OptionRead& option : read_) {
      takePlain(option.plainBefore);
      arguments.push_back(OptionArgument(table_[option.entry], ValueOf(option.value)));
    }
    takePlain(plain.size());
    return arguments;
  }

  std::span<const OptionEntry> table_;
  std::vector<SetAside> setAside_;
  std::vector<OptionRead> read_;
};

// What follows an option's names: " ADDR", "[=FILE]", " FILE...".
std::string ValueText(const OptionEntry& entry) {
  const std::string name(entry.valueName);
  switch (entry.valueUse) {
    case ValueUse::None:
    case ValueUse::Operand:
      return {};
    case ValueUse::Next:
    case ValueUse::Each:
      return " " + name;
    case ValueUse::Attached:
      return "[=" + name + "]";
    case ValueUse::List:
      return " " + name + "...";
  }
  return {};
}

}  // namespace

ArgumentReading ReadArguments(std::span<const OptionEntry> table,
                              std::span<const std::string_view> arguments,
                              OwnsNextArgument ownsNext) {
  return ArgumentReader(table).Read(arguments, ownsNext);
}

std::string OptionLabel(const OptionEntry& entry) {
  if (entry.valueUse == ValueUse::Operand) {
    return std::string(entry.valueName);
  }
  std::string label(entry.shortName);
  if (!entry.shortName.empty() && !entry.longName.empty()) {
    label += ", ";
  }
  label += entry.longName;
  return label + ValueText(entry);
}

std::string FormatOptionList(std::span<const OptionEntry> table, size_t column) {
  std::string text;
  for (const OptionEntry& entry : table) {
    std::string line = "  " + OptionLabel(entry);
    line.resize(line.size() < column ? column : line.size() + 2, ' ');
    std::string_view help = entry.help;
    for (size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
      line += std::string(help.substr(0, end)) + "\n" + std::string(column, ' ');
      help.remove_prefix(end + 1);
    }
    text += line + std::string(help) + "\n";
  }
  return text;
}

const OptionEntry* FindEntry(std::span<const OptionEntry> table, uint8_t id) {
  for (const OptionEntry& entry : table) {
    if (entry.id == id) {
      return &entry;
    }
  }
  return nullptr;
}

std::string SynopsisItem(const OptionEntry& entry) {
  if (entry.valueUse == ValueUse::Operand) {
    return std::string(entry.valueName);
  }
  std::string item = "[" + std::string(NameOf(entry)) + ValueText(entry) + "]";
  return entry.valueUse == ValueUse::Each ? item + "..." : item;
}

std::string UnknownOptionText(std::span<const OptionEntry> table, std::string_view argument) {
  const std::string_view name = argument.substr(0, argument.find('='));
  ClosestName closest(name);
  // An option of the table given a value it does not take is no slip.
  if (std::any_of(table.begin(), table.end(),
                  [&](const OptionEntry& entry) { return entry.longName == name; })) {
    return "unknown option " + std::string(argument);
  }
  // Long names only: every short name is one letter from every other.
  for (const OptionEntry& entry : table) {
    closest.Consider(entry.longName);
  }
  return "unknown option " + std::string(argument) + DidYouMean(closest);
}

}  // namespace hd61700::cli
