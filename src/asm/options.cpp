#include "asm/options.h"

#include <algorithm>
#include <array>
#include <optional>

namespace hd61700 {

namespace {

constexpr size_t kMaxArguments = 15;
constexpr size_t kMaxDefinitionText = 16;

enum class Flag { Ai, Kc, Eu, Word, Relocation, Tab, LevelZero, Format, ProgramName, Set };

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
  const size_t equals = text.rfind('=');
  if (equals == std::string_view::npos) {
    console << "Invalid Parameters.\n";
    return false;
  }
  PredefinedSymbol definition{std::string(text.substr(0, equals)),
                              std::string(text.substr(equals + 1))};
  bool valid = definition.name.size() <= kMaxDefinitionText &&
               definition.value.size() <= kMaxDefinitionText && definition.name != definition.value;
  for (const PredefinedSymbol& earlier : options.Definitions) {
    valid = valid && earlier.name != definition.name;
  }
  if (!valid) {
    console << "Invalid /SET name.\n";
    return false;
  }
  if (definition.value.starts_with("0x") || definition.value.starts_with("0X")) {
    definition.value.replace(0, 2, "&H");
  }
  options.Definitions.push_back(std::move(definition));
  return true;
}

// The options of today's build tools, beside the classic "/x" forms. A
// single-letter option takes its value attached ("-Iinc") or as the next
// argument; a long one as "--out-dir=DIR" or the next argument.
enum class Conventional : uint8_t {
  Help,
  Version,
  Quiet,
  RawImage,
  IncludeDirectory,
  Define,
  DependencyFile,
  OutputDirectory,
  SymbolFile,
  KeepGoing,
  NoWarnings,
};

struct ConventionalForm {
  std::string_view name;
  bool takesValue;
  Conventional option;
};

constexpr std::array<ConventionalForm, 14> ConventionalTable{{
    {"-h", false, Conventional::Help},
    {"--help", false, Conventional::Help},
    {"--version", false, Conventional::Version},
    {"-q", false, Conventional::Quiet},
    {"--quiet", false, Conventional::Quiet},
    {"--bin", false, Conventional::RawImage},
    {"-I", true, Conventional::IncludeDirectory},
    {"-D", true, Conventional::Define},
    {"-M", true, Conventional::DependencyFile},
    {"--out-dir", true, Conventional::OutputDirectory},
    {"--symbols", true, Conventional::SymbolFile},
    {"-k", false, Conventional::KeepGoing},
    {"--keep-going", false, Conventional::KeepGoing},
    {"-w", false, Conventional::NoWarnings},
}};

struct ConventionalMatch {
  const ConventionalForm* form = nullptr;
  std::optional<std::string_view> attachedValue;
};

ConventionalMatch FindConventional(std::string_view argument) {
  for (const ConventionalForm& form : ConventionalTable) {
    if (argument == form.name) {
      return {&form, std::nullopt};
    }
    if (!form.takesValue || !argument.starts_with(form.name)) {
      continue;
    }
    const std::string_view rest = argument.substr(form.name.size());
    if (!form.name.starts_with("--")) {
      return {&form, rest};
    }
    if (rest.starts_with('=')) {
      return {&form, rest.substr(1)};
    }
  }
  return {};
}

// "/o" and "/set" own the next argument, whatever it looks like.
bool TakesClassicValue(std::string_view argument) {
  const OptionForm* option = FindOption(argument);
  return option != nullptr && (option->flag == Flag::ProgramName || option->flag == Flag::Set);
}

// "-D NAME" defines NAME as 1.
std::string DefinitionText(std::string_view value) {
  std::string text(value);
  if (text.find('=') == std::string::npos) {
    text += "=1";
  }
  return text;
}

void ApplyConventional(Conventional option, std::string_view value, Options& options,
                       std::vector<std::string>& definitions) {
  switch (option) {
    case Conventional::Help:
      options.Action = Request::ShowUsage;
      break;
    case Conventional::Version:
      options.Action = Request::ShowVersion;
      break;
    case Conventional::Quiet:
      options.Quiet = true;
      break;
    case Conventional::RawImage:
      options.WriteRawImage = true;
      break;
    case Conventional::IncludeDirectory:
      options.IncludeDirectories.emplace_back(value);
      break;
    case Conventional::Define:
      definitions.push_back(DefinitionText(value));
      break;
    case Conventional::DependencyFile:
      options.DependencyFile = std::string(value);
      break;
    case Conventional::OutputDirectory:
      options.OutputDirectory = std::string(value);
      break;
    case Conventional::SymbolFile:
      options.SymbolFile = std::string(value);
      break;
    case Conventional::KeepGoing:
      options.KeepGoing = true;
      break;
    case Conventional::NoWarnings:
      options.NoWarnings = true;
      break;
  }
}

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
  if (arguments.empty()) {
    console << "Invalid Source File Name.\n";
    return false;
  }
  options.SourceName = std::string(arguments[0]);
  for (size_t i = 1; i < arguments.size(); ++i) {
    const OptionForm* option = FindOption(arguments[i]);
    const bool hasNext = i + 1 < arguments.size();
    if (option == nullptr) {
      if (!AddDefinition(arguments[i], options, console)) {
        return false;
      }
    } else if (option->flag == Flag::ProgramName) {
      if (!hasNext || arguments[i + 1].starts_with("/")) {
        console << "Invalid /O Parameters.\n";
        return false;
      }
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
    console << "Invalid Parameters. /R can not be used with /W.\n";
    return false;
  }
  return true;
}

}  // namespace

bool IsClassicOption(std::string_view argument) {
  return FindOption(argument) != nullptr;
}

std::string_view UsageText() {
  return "Usage: hd61700asm SOURCE [options] [NAME=VALUE ...]\n"
         "The options below may stand anywhere; the first other argument is the source.\n"
         "  -I DIR            look for #INCLUDE and #INCBIN files in DIR (repeatable)\n"
         "  -D NAME[=VALUE]   define a symbol (NAME alone is NAME=1)\n"
         "  --bin             also write the raw image NAME.bin\n"
         "  --out-dir DIR     write every output file into DIR\n"
         "  -M FILE           write a make dependency file\n"
         "  --symbols FILE    write every symbol with its value and kind\n"
         "  -k, --keep-going  go on after a failing line and report every one;\n"
         "                    the run still fails and writes no loader file\n"
         "  -w                no warnings on standard error\n"
         "  -q, --quiet       no banner and no progress lines\n"
         "  -h, --help        show this text\n"
         "  --version         show the name and revision\n"
         "Classic options, after the source, all lower or all upper case:\n"
         "  /ai /kc /eu       mnemonic dialect at the start of each pass (AI by default)\n"
         "  /w                word addressing\n"
         "  /r                also write the relocation list NAME.roc (not with /w)\n"
         "  /tab              lay the listing out with tab characters\n"
         "  /n                start with LEVEL 0\n"
         "  /p /q /s          loader file .pbf, .ql or .pas instead of .bas\n"
         "  /o NAME           program name announced in the loader file\n"
         "  /set NAME=VALUE   define a symbol; NAME=VALUE alone does the same\n";
}

std::optional<Options> ParseCommandLine(std::span<const std::string_view> arguments,
                                        std::ostream& console) {
  Options options;
  std::vector<std::string_view> classic;
  std::vector<std::string> definitions;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool hasNext = i + 1 < arguments.size();
    if (TakesClassicValue(argument)) {
      classic.push_back(argument);
      if (hasNext) {
        classic.push_back(arguments[++i]);
      }
      continue;
    }
    const ConventionalMatch match = FindConventional(argument);
    if (match.form == nullptr) {
      classic.push_back(argument);
      continue;
    }
    std::string_view value;
    if (match.form->takesValue) {
      if (match.attachedValue) {
        value = *match.attachedValue;
      } else if (hasNext) {
        value = arguments[++i];
      }
      if (value.empty()) {
        console << "Invalid Parameters. " << match.form->name << " needs a value.\n";
        return std::nullopt;
      }
    }
    ApplyConventional(match.form->option, value, options, definitions);
    if (options.Action != Request::Assemble) {
      return options;
    }
  }
  if (!ParseClassicArguments(classic, options, console)) {
    return std::nullopt;
  }
  for (const std::string& definition : definitions) {
    if (!AddDefinition(definition, options, console)) {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace hd61700
