#include "simtool/program_source.h"

#include <sstream>
#include <vector>

#include "asm/assembly.h"
#include "asm/options.h"
#include "common/input_file.h"
#include "common/text_util.h"
#include "disasm/disassembler_options.h"
#include "loader/loader_formats.h"
#include "loader/loader_reader.h"
#include "simtool/input_file.h"

namespace hd61700::sim {

namespace {

bool NamesSource(std::string_view path) {
  return path.size() >= 4 && EqualsUpper(path.substr(path.size() - 4), ".ASM");
}

// An address is named by its first label, or else by its first EQU name:
// a ROM routine's entry is usually an EQU.
Labels LabelsOf(const SymbolList& symbols) {
  Labels labels;
  for (const Symbol& symbol : symbols.Symbols()) {
    labels.values.emplace(std::string(symbols.NameOf(symbol)), symbol.value);
    if (symbol.type == SymbolType::Address) {
      labels.names.emplace(symbol.value, std::string(symbols.NameOf(symbol)));
    }
  }
  for (const Symbol& symbol : symbols.Symbols()) {
    labels.names.emplace(symbol.value, std::string(symbols.NameOf(symbol)));
  }
  return labels;
}

ProgramLoad AssembleProgram(const std::string& path, std::span<const std::string> classicOptions) {
  std::vector<std::string_view> arguments{path};
  arguments.insert(arguments.end(), classicOptions.begin(), classicOptions.end());
  std::ostringstream messages;
  std::optional<Options> options = ParseCommandLine(arguments, messages);
  if (!options || options->Action != Request::Assemble) {
    AssemblyResult refused;
    refused.console = messages.str();
    return {std::nullopt, path + ": " + FirstError(refused), {}};
  }
  options->Quiet = true;
  AssemblyResult assembled = Assemble(std::move(*options));
  if (assembled.status != 0) {
    return {std::nullopt, FirstError(assembled), {}};
  }
  if (assembled.bytes.empty()) {
    return {std::nullopt, path + ": the program holds no bytes", {}};
  }
  ProgramImage image{assembled.start, std::move(assembled.bytes), assembled.execute,
                     assembled.wordMode};
  const std::vector<std::string>& read = assembled.filesRead;
  return {LoadedProgram{std::move(image), LabelsOf(assembled.symbols)},
          {},
          {read.begin() + (read.empty() ? 0 : 1), read.end()}};
}

}  // namespace

ProgramLoad LoadProgram(const std::string& path, std::span<const std::string> classicOptions,
                        const InputPlacement& placement) {
  const InputRead read = ReadInputFile(path);
  if (!read.bytes) {
    return {std::nullopt, read.error, {}};
  }
  const std::string_view text = *read.bytes;
  const bool binary = placement.org.has_value() || NamesRawBinary(path);
  // A loader file by name or content is read as one, and refused when it
  // does not read, rather than assembled as source; a ".asm" name says
  // source whatever its first line looks like.
  if (!binary && !FormatOfName(path) && (NamesSource(path) || !LooksLikeLoaderFile(text))) {
    return AssembleProgram(path, classicOptions);
  }
  if (!classicOptions.empty()) {
    return {std::nullopt,
            path + ": assembler options " + classicOptions.front() +
                " given for a program that is not source",
            {}};
  }
  ProgramInput input = ReadProgramImage(AsBytes(text), path, placement);
  if (!input.image) {
    return {std::nullopt, path + ": " + input.error, {}};
  }
  return {LoadedProgram{std::move(*input.image), {}}, {}, {}};
}

std::optional<uint16_t> ResolveAddress(std::string_view text, const Labels& labels) {
  if (const std::optional<uint16_t> number = ParseAddress(text)) {
    return number;
  }
  const auto found = labels.values.find(text);
  if (found != labels.values.end()) {
    return found->second;
  }
  return std::nullopt;
}

std::string DescribeAddress(uint16_t address, const Labels& labels) {
  std::string text = Format("&H%04X", address);
  const auto found = labels.names.find(address);
  if (found != labels.names.end()) {
    text += " (" + found->second + ")";
  }
  return text;
}

}  // namespace hd61700::sim
