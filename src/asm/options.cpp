/*
 * Turns the argument list into Options in two rounds. cli::ReadArguments sorts the arguments
 * first; the conventional options are applied in the order they stand, and the rest is collected,
 * still in order, for the classic reader. Definitions from -D wait until the classic ones are
 * stored, then go through the same AddDefinition, so both kinds share one set of checks. A failure
 * prints one message to the console and ends with an empty result, never with half-filled Options.
 */
#include "asm/options.h"

#include <algorithm>
#include <array>
#include <optional>

#include "asm/assembler_option_table.h"
#include "cli/option_table.h"

namespace hd61700 {

namespace {

// The source and the values of /o and /set count too: a source and seven "/set NAME=VALUE" pairs
// make 1 + 14 = 15 arguments and pass, one more is refused.
constexpr size_t kMaxArguments = 15;
// Holds for the name and for the value separately; 16 characters still pass.
constexpr size_t kMaxDefinitionText = 16;

enum class Flag { Ai, Kc, Eu, Word, Relocation, Tab, LevelZero, Format, ProgramName, Set };

// Only these two spellings match. A mixed one such as "/Ai" is no option and is read as a
// definition instead.
struct OptionForm {
  std::string_view lower;
  std::string_view upper;
  Flag flag;
  OutputFormat format = OutputFormat::FormatBas;  // of Flag::Format
};

constexpr std::array<OptionForm, 9> kFixedOptions{{
    {"/ai", "/AI", Flag::Ai},
    {"/kc", "/KC", Flag::Kc},
    {"/eu", "/EU", Flag::Eu},
    {"/w", "/W", Flag::Word},
    {"/r", "/R", Flag::Relocation},
    {"/tab", "/TAB", Flag::Tab},
    {"/n", "/N", Flag::LevelZero},
    {"/o", "/O", Flag::ProgramName},
    {"/set", "/SET", Flag::Set},
}};

// This must count by the same condition as the loop that fills OptionTable. A larger count would
// leave entries with empty spellings, which an empty argument would match; a smaller one would
// write past the array and stop the build.
constexpr size_t kFormatOptions = static_cast<size_t>(
    std::count_if(kLoaderFormats.begin(), kLoaderFormats.end(),
                  [](const LoaderFormat& format) { return !format.option.empty(); }));

// The fixed options, then one for each loader format that has one.
constexpr auto OptionTable = [] {
  std::array<OptionForm, kFixedOptions.size() + kFormatOptions> table{};
  size_t next = 0;
  for (const OptionForm& form : kFixedOptions) {
    table[next++] = form;
  }
  for (const LoaderFormat& format : kLoaderFormats) {
    if (!format.option.empty()) {
      table[next++] = {format.option, format.upperOption, Flag::Format, format.format};
    }
  }
  return table;
}();

// --help: this, the conventional options from kAssemblerOptions, their
// texts from this column on, then the classic options.
constexpr std::string_view kUsageStart =
    "Usage: hd61700asm SOURCE [options] [NAME=VALUE ...]\n"
    "The options below may stand anywhere; the first other argument is the source.\n";
// The texts in kClassicUsage are aligned by hand to start after 20 characters, so change both
// together to keep the two lists in line.
constexpr size_t kHelpColumn = 20;
constexpr std::string_view kClassicUsage =
    "Classic options, after the source, all lower or all upper case:\n"
    "  /ai /kc /eu       mnemonic dialect at the start of each pass (AI by default)\n"
    "  /w                word addressing\n"
    "  /r                also write the relocation list NAME.roc (not with /w)\n"
    "  /tab              lay the listing out with tab characters\n"
    "  /n                start with LEVEL 0\n"
    "  /p /q /s          loader file .pbf, .ql or .pas instead of .bas\n"
    "  /o NAME           program name announced in the loader file\n"
    "  /set NAME=VALUE   define a symbol; NAME=VALUE alone does the same\n";

// The result points into the constant table, so it stays valid for the whole run; null means the
// argument is no classic option.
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
  // With the last "=" as the split, "A=B=3" defines the name "A=B" with the value "3".
  const size_t equals = text.rfind('=');
  // An unknown "/x" option also ends here, since whatever is not in the table is tried as a
  // definition.
  if (equals == std::string_view::npos) {
    console << "Invalid Parameters.\n";
    return false;
  }
  PredefinedSymbol definition{std::string(text.substr(0, equals)),
                              std::string(text.substr(equals + 1))};
  // The lengths and the comparison use the text as typed, before "0x" is rewritten. "A=A" is
  // refused, and so is a lone "=", whose two sides are both empty.
  bool valid = definition.name.size() <= kMaxDefinitionText &&
               definition.value.size() <= kMaxDefinitionText && definition.name != definition.value;
  for (const PredefinedSymbol& earlier : options.Definitions) {
    // A second definition of a name is an error; it does not replace the first.
    valid = valid && earlier.name != definition.name;
  }
  if (!valid) {
    console << "Invalid /SET name.\n";
    return false;
  }
  // "0x1F" becomes "&H1F". Both prefixes have two characters, so the value keeps the length that
  // was checked above.
  if (definition.value.starts_with("0x") || definition.value.starts_with("0X")) {
    definition.value.replace(0, 2, "&H");
  }
  options.Definitions.push_back(std::move(definition));
  return true;
}

// "/o" and "/set" own the next argument, whatever it looks like.
bool TakesClassicValue(std::string_view argument) {
  // Given to cli::ReadArguments so that in "/o --bin" the second argument stays the program name
  // and does not switch on the raw image.
  const OptionForm* option = FindOption(argument);
  return option != nullptr && (option->flag == Flag::ProgramName || option->flag == Flag::Set);
}

// "-D NAME" defines NAME as 1.
std::string DefinitionText(std::string_view value) {
  std::string text(value);
  // "X" becomes "X=1", while "X=" already has its sign and keeps an empty value.
  if (text.find('=') == std::string::npos) {
    text += "=1";
  }
  return text;
}

// A repeated option with a single value keeps the last one given; include directories and
// definitions add up.
void ApplyConventional(AssemblerOption option, std::string_view value, Options& options,
                       std::vector<std::string>& definitions) {
  switch (option) {
    case AssemblerOption::Help:
      options.Action = Request::ShowUsage;
      break;
    case AssemblerOption::Version:
      options.Action = Request::ShowVersion;
      break;
    case AssemblerOption::Quiet:
      options.Quiet = true;
      break;
    case AssemblerOption::RawImage:
      options.WriteRawImage = true;
      break;
    case AssemblerOption::IncludeDirectory:
      options.IncludeDirectories.emplace_back(value);
      break;
    case AssemblerOption::Define:
      definitions.push_back(DefinitionText(value));
      break;
    case AssemblerOption::DependencyFile:
      options.DependencyFile = std::string(value);
      break;
    case AssemblerOption::OutputDirectory:
      options.OutputDirectory = std::string(value);
      break;
    case AssemblerOption::SymbolFile:
      options.SymbolFile = std::string(value);
      break;
    case AssemblerOption::KeepGoing:
      options.KeepGoing = true;
      break;
    case AssemblerOption::NoWarnings:
      options.NoWarnings = true;
      break;
  }
}

// The dialects share one setting, as do the loader formats, so the last one given wins: "/kc /eu"
// leaves Eu.
void ApplyFlag(const OptionForm& option, Options& options) {
  switch (option.flag) {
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
    case Flag::Format:
      options.Format = option.format;
      break;
    // These two need the following argument, so ParseClassicArguments handles them itself and does
    // not pass them here.
    case Flag::ProgramName:
    case Flag::Set:
      break;
  }
}

// The source, the "/x" options and the definitions, read as they always
// were; the argument limit counts these alone.
bool ParseClassicArguments(std::span<const std::string_view> arguments, Options& options,
                           std::ostream& console) {
  if (arguments.size() > kMaxArguments) {
    console << "Invalid Parameters.\n";
    return false;
  }
  // A command line of conventional options alone, such as "--bin", ends here because they were
  // taken out before.
  if (arguments.empty()) {
    console << "Invalid Source File Name.\n";
    return false;
  }
  // The first argument is not looked up in the table, so even "/w" would be the source name in
  // this place.
  options.SourceName = std::string(arguments[0]);
  for (size_t i = 1; i < arguments.size(); ++i) {
    const OptionForm* option = FindOption(arguments[i]);
    const bool hasNext = i + 1 < arguments.size();
    if (option == nullptr) {
      if (!AddDefinition(arguments[i], options, console)) {
        return false;
      }
    } else if (option->flag == Flag::ProgramName) {
      // "/o /w" is refused instead of taking "/w" as the name. /set has no such test, as its value
      // must pass AddDefinition anyway.
      if (!hasNext || arguments[i + 1].starts_with("/")) {
        console << "Invalid /O Parameters.\n";
        return false;
      }
      // Stepping the index here keeps the loop from reading the name again as a definition.
      options.ProgramName = std::string(arguments[++i]);
      options.ProgramNameGiven = true;
    } else if (option->flag == Flag::Set) {
      if (!hasNext) {
        console << "Invalid /SET Parameters.\n";
        return false;
      }
      if (!AddDefinition(arguments[++i], options, console)) {
        return false;
      }
    } else {
      ApplyFlag(*option, options);
    }
  }
  // A word-mode address field is split over two words, so no relocation
  // pair could point at it.
  if (options.WordMode && options.RelocationList) {
    // Tested after the loop, so the pair is refused in whichever order it was given.
    console << "Invalid Parameters. /R can not be used with /W.\n";
    return false;
  }
  return true;
}

}  // namespace

bool IsClassicOption(std::string_view argument) {
  return FindOption(argument) != nullptr;
}

std::optional<std::string> FirstUnknownOption(std::span<const std::string_view> arguments) {
  // Reading with the same callback as ParseCommandLine keeps the value of /o or /set from being
  // reported as an unknown option.
  const cli::ArgumentReading reading =
      cli::ReadArguments(kAssemblerOptions, arguments, TakesClassicValue);
  for (const cli::Argument& argument : reading.arguments) {
    if (argument.kind == cli::Argument::Unknown) {
      return argument.text;
    }
  }
  return std::nullopt;
}

std::string UsageText() {
  return std::string(kUsageStart) + cli::FormatOptionList(kAssemblerOptions, kHelpColumn) +
         std::string(kClassicUsage);
}

std::optional<Options> ParseCommandLine(std::span<const std::string_view> arguments,
                                        std::ostream& console) {
  const cli::ArgumentReading reading =
      cli::ReadArguments(kAssemblerOptions, arguments, TakesClassicValue);
  if (!reading.error.empty()) {
    console << "Invalid Parameters. " << reading.error << "\n";
    return std::nullopt;
  }
  Options options;
  std::vector<std::string_view> classic;
  std::vector<std::string> definitions;
  for (const cli::Argument& argument : reading.arguments) {
    // Unknown arguments go this way too: "--bogus" after the source is tried as a definition, has
    // no "=" and is refused there.
    if (argument.kind != cli::Argument::Option) {
      classic.push_back(argument.text);
      continue;
    }
    // A missing value and an empty one both become an empty view, so one test covers them.
    const std::string_view value = argument.value ? *argument.value : std::string_view();
    if (cli::NeedsValue(*argument.option) && value.empty()) {
      console << "Invalid Parameters. " << cli::NameOf(*argument.option) << " needs a value.\n";
      return std::nullopt;
    }
    ApplyConventional(argument.option->IdAs<AssemblerOption>(), value, options, definitions);
    // Help and version return at once, so they need no source, and the arguments after them are
    // not applied.
    if (options.Action != Request::Assemble) {
      return options;
    }
  }
  if (!ParseClassicArguments(classic, options, console)) {
    return std::nullopt;
  }
  // Coming last, these are also checked against the classic definitions: "/set A=1" with "-D A=2"
  // fails.
  for (const std::string& definition : definitions) {
    if (!AddDefinition(definition, options, console)) {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace hd61700
