#include "simtool/program_source.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "asm/assembly.h"
#include "asm/options.h"
#include "common/input_file.h"
#include "common/text_util.h"
#include "loader/loader_formats.h"
#include "loader/loader_reader.h"
#include "simtool/input_file.h"

namespace hd61700::sim {

namespace {

bool NamesSource(std::string_view path) {
  return EndsWithUpper(path, ".ASM");
}

// An address is named by its first label, or else by its first EQU name:
// a ROM routine's entry is usually an EQU.
Labels LabelsOf(SymbolList symbols) {
  Labels labels;
  for (const Symbol& symbol : symbols.Symbols()) {
    if (symbol.type == SymbolType::Address) {
      labels.names.emplace(symbol.value, std::string(symbols.NameOf(symbol)));
    }
  }
  for (const Symbol& symbol : symbols.Symbols()) {
    labels.names.emplace(symbol.value, std::string(symbols.NameOf(symbol)));
  }
  labels.values = ValueReader(std::move(symbols));
  return labels;
}

// The lines a failed or warned assembly leaves for standard error: its
// warnings (none with -w), and with -k every error, since -k asks for all.
std::vector<std::string> AssemblyMessages(const AssemblyResult& assembled, bool keepGoing) {
  std::vector<std::string> lines;
  for (const Diagnostic& diagnostic : assembled.diagnostics) {
    if (diagnostic.severity == Severity::Warning ||
        (keepGoing && assembled.status != 0 && diagnostic.severity == Severity::Error)) {
      std::string line = FormatDiagnostic(diagnostic);
      line.pop_back();  // the line end
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

ProgramLoad AssembleProgram(const std::string& path,
                            std::span<const std::string> assemblerOptions) {
  std::vector<std::string_view> arguments{path};
  arguments.insert(arguments.end(), assemblerOptions.begin(), assemblerOptions.end());
  std::ostringstream messages;
  std::optional<Options> options = ParseCommandLine(arguments, messages);
  if (!options || options->Action != Request::Assemble) {
    AssemblyResult refused;
    refused.console = messages.str();
    return {std::nullopt, path + ": " + FirstError(refused), {}, {}};
  }
  options->Quiet = true;
  const bool keepGoing = options->KeepGoing;
  AssemblyResult assembled = Assemble(std::move(*options));
  std::vector<std::string> reported = AssemblyMessages(assembled, keepGoing);
  if (assembled.status != 0) {
    const std::string error = keepGoing ? path + ": the assembly failed" : FirstError(assembled);
    return {std::nullopt, error, {}, std::move(reported)};
  }
  if (assembled.bytes.empty()) {
    return {std::nullopt, path + ": the program holds no bytes", {}, std::move(reported)};
  }
  ProgramImage image{assembled.start, std::move(assembled.bytes), assembled.execute,
                     assembled.wordMode};
  const std::vector<std::string>& read = assembled.filesRead;
  return {LoadedProgram{std::move(image), LabelsOf(std::move(assembled.symbols)), true},
          {},
          {read.begin() + (read.empty() ? 0 : 1), read.end()},
          std::move(reported)};
}

}  // namespace

ProgramLoad LoadProgram(const std::string& path, std::span<const std::string> assemblerOptions,
                        const InputPlacement& placement) {
  const InputRead read = ReadInputFile(path);
  if (!read.bytes) {
    return {std::nullopt, read.error, {}, {}};
  }
  const std::string_view text = *read.bytes;
  const bool binary = placement.org.has_value() || NamesRawBinary(path);
  // A loader file by name or content is read as one, and refused when it
  // does not read, rather than assembled as source; a ".asm" name says
  // source whatever its first line looks like.
  if (!binary && !FormatOfName(path) && (NamesSource(path) || !LooksLikeLoaderFile(text))) {
    return AssembleProgram(path, assemblerOptions);
  }
  if (!assemblerOptions.empty()) {
    return {std::nullopt,
            path + ": assembler options " + assemblerOptions.front() +
                " given for a program that is not source",
            {},
            {}};
  }
  ProgramInput input = ReadProgramImage(AsBytes(text), path, placement);
  if (!input.image) {
    return {std::nullopt, path + ": " + input.error, {}, {}};
  }
  return {LoadedProgram{std::move(*input.image), {}, false}, {}, {}, {}};
}

// The file's names in the order that names an address: labels before EQU
// names of the same value (MAIN, not BASE: EQU MAIN).
Labels LabelsOfSymbolFile(const SymbolFile& file) {
  std::vector<SymbolFileEntry> ranked = file.symbols;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return NamingRank(a) < NamingRank(b); });
  SymbolList symbols;
  for (const SymbolFileEntry& entry : ranked) {
    // A name the list refuses (given twice, too long) is left out rather
    // than the whole file refused.
    static_cast<void>(symbols.InsertSymbol(entry.name, entry.value, entry.type));
  }
  return LabelsOf(std::move(symbols));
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
