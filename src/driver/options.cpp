/*
 * Turns the argument list into an Options value in one left-to-right pass, stopping at the first
 * error with a message on the console. The first argument is taken as the source name; each later
 * one is looked up in a table of exact spellings, and one that matches no entry is read as a
 * symbol definition. Flags without an operand go through ApplyFlag, while the two that consume the
 * next argument are handled in the parsing loop itself.
 */
#include "driver/options.h"

#include <array>

namespace hd61700 {

namespace {

// The source name counts towards this limit, since it is the first argument in the span.
constexpr size_t kMaxArguments = 15;
constexpr size_t kMaxDefinitionText = 16;

enum class Flag { Ai, Kc, Eu, Word, Relocation, Tab, LevelZero, Pbf, Ql, Pas, ProgramName, Set };

struct OptionForm {
  std::string_view lower;
  std::string_view upper;
  Flag flag;
};

// Only the all-lower and all-upper spellings match: "/Ai" is not found, so it goes to
// AddDefinition, which refuses it for having no "=".
constexpr std::array<OptionForm, 12> OptionTable{{
    {"/ai", "/AI", Flag::Ai},
    {"/kc", "/KC", Flag::Kc},
    {"/eu", "/EU", Flag::Eu},
    {"/w", "/W", Flag::Word},
    {"/r", "/R", Flag::Relocation},
    {"/tab", "/TAB", Flag::Tab},
    {"/n", "/N", Flag::LevelZero},
    {"/p", "/P", Flag::Pbf},
    {"/q", "/Q", Flag::Ql},
    {"/s", "/S", Flag::Pas},
    {"/o", "/O", Flag::ProgramName},
    {"/set", "/SET", Flag::Set},
}};

const OptionForm* FindOption(std::string_view argument) {
  for (const OptionForm& option : OptionTable) {
    if (argument == option.lower || argument == option.upper) {
      return &option;
    }
  }
  return nullptr;
}

// NAME=VALUE, split at the last "="; "0x" values become "&H" literals.
bool AddDefinition(std::string_view text, Options& options, std::ostream& console) {
  // With "A=B=5" the name is "A=B" and the value "5".
  const size_t equals = text.rfind('=');
  if (equals == std::string_view::npos) {
    console << "Invalid Parameters.\n";
    return false;
  }
  PredefinedSymbol definition{std::string(text.substr(0, equals)),
                              std::string(text.substr(equals + 1))};
  // Each side may have up to 16 characters. Refusing a name equal to its value also rejects a lone
  // "=", where both sides are empty.
  bool valid = definition.name.size() <= kMaxDefinitionText &&
               definition.value.size() <= kMaxDefinitionText && definition.name != definition.value;
  for (const PredefinedSymbol& earlier : options.Definitions) {
    valid = valid && earlier.name != definition.name;
  }
  if (!valid) {
    console << "Invalid /SET name.\n";
    return false;
  }
  // The prefix is swapped for one of equal length ("0x1F" becomes "&H1F"), so the size checked
  // above still holds.
  if (definition.value.starts_with("0x") || definition.value.starts_with("0X")) {
    definition.value.replace(0, 2, "&H");
  }
  options.Definitions.push_back(std::move(definition));
  return true;
}

// Flags that set the same field override each other, so "/p /q" leaves FormatQl.
void ApplyFlag(Flag flag, Options& options) {
  switch (flag) {
    case Flag::Ai:
      options.DefaultDialect = Dialect::Ai;
      break;
    case Flag::Kc:
      options.DefaultDialect = Dialect::Kc;
      break;
    case Flag::Eu:
      options.DefaultDialect = Dialect::Eu;
      break;
    case Flag::Word:
      options.WordMode = true;
      break;
    case Flag::Relocation:
      options.RelocationList = true;
      break;
    case Flag::Tab:
      options.TabListing = true;
      break;
    case Flag::LevelZero:
      options.DefaultLevel = 0;
      break;
    case Flag::Pbf:
      options.Format = OutputFormat::FormatPbf;
      break;
    case Flag::Ql:
      options.Format = OutputFormat::FormatQl;
      break;
    case Flag::Pas:
      options.Format = OutputFormat::FormatPas;
      break;
    // These two need the following argument, which only the loop in ParseCommandLine can reach.
    case Flag::ProgramName:
    case Flag::Set:
      break;
  }
}

}  // namespace

std::optional<Options> ParseCommandLine(std::span<const std::string_view> arguments,
                                        std::ostream& console) {
  if (arguments.size() > kMaxArguments) {
    console << "Invalid Parameters.\n";
    return std::nullopt;
  }
  if (arguments.empty()) {
    console << "Invalid Source File Name.\n";
    return std::nullopt;
  }
  Options options;
  options.SourceName = std::string(arguments[0]);
  for (size_t i = 1; i < arguments.size(); ++i) {
    const OptionForm* option = FindOption(arguments[i]);
    const bool hasNext = i + 1 < arguments.size();
    if (option == nullptr) {
      if (!AddDefinition(arguments[i], options, console)) {
        return std::nullopt;
      }
    } else if (option->flag == Flag::ProgramName) {
      // A following option is not taken as the name, so "/o /r" is an error.
      if (!hasNext || arguments[i + 1].starts_with("/")) {
        console << "Invalid /O Parameters.\n";
        return std::nullopt;
      }
      // The increment steps over the operand, so the loop does not read it again as an option.
      options.ProgramName = std::string(arguments[++i]);
      options.ProgramNameGiven = true;
    } else if (option->flag == Flag::Set) {
      if (!hasNext) {
        console << "Invalid /SET Parameters.\n";
        return std::nullopt;
      }
      if (!AddDefinition(arguments[++i], options, console)) {
        return std::nullopt;
      }
    } else {
      ApplyFlag(option->flag, options);
    }
  }
  // A word-mode address field is split over two words, so no relocation
  // pair could point at it.
  if (options.WordMode && options.RelocationList) {
    console << "Invalid Parameters. /R can not be used with /W.\n";
    return std::nullopt;
  }
  return options;
}

}  // namespace hd61700
