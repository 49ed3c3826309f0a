#include "simtool/program_source.h"

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/input_file.h"
#include "common/text_util.h"
#include "disasm/disassembler_options.h"
#include "driver/assembler.h"
#include "driver/options.h"
#include "output/loader_formats.h"
#include "output/loader_reader.h"
#include "simtool/input_file.h"

namespace hd61700::sim {

namespace {

bool NamesBinary(std::string_view path) {
  return path.size() >= 4 && EqualsUpper(path.substr(path.size() - 4), ".BIN");
}

// A scratch folder for the assembler's listing and loader file, removed
// when the load is done.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "hd61700sim-XXXXXX");
    if (!error && mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The first "PATH:LINE: error: ..." line of the assembler's diagnostics.
std::string FirstError(const std::string& diagnostics, const std::string& console) {
  std::istringstream lines(diagnostics);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(": error: ") != std::string::npos) {
      return line;
    }
  }
  std::string text = console;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text.empty() ? "the assembly failed" : text;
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
    return {std::nullopt, path + ": " + FirstError("", messages.str()), {}};
  }
  const ScratchFolder scratch;
  if (scratch.Path().empty()) {
    return {std::nullopt, path + ": no scratch folder for the assembler's files", {}};
  }
  options->Quiet = true;
  options->OutputDirectory = scratch.Path();
  std::ostringstream console;
  std::ostringstream diagnostics;
  Assembler assembler(*options, console, diagnostics);
  if (assembler.RunAssembly() != 0) {
    return {std::nullopt, FirstError(diagnostics.str(), console.str()), {}};
  }
  const AssembledProgram assembled = assembler.Program();
  if (assembled.bytes.empty()) {
    return {std::nullopt, path + ": the program holds no bytes", {}};
  }
  ProgramImage image{assembled.start,
                     {assembled.bytes.begin(), assembled.bytes.end()},
                     assembled.execute,
                     assembled.wordMode};
  const std::vector<std::string>& read = assembler.FilesRead();
  return {LoadedProgram{std::move(image), LabelsOf(assembler.Symbols())},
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
  const bool binary = placement.org.has_value() || NamesBinary(path);
  // A loader file by name or content is read as one, and refused when it
  // does not read, rather than assembled as source.
  if (!FormatOfName(path) && !LooksLikeLoaderFile(text) && !binary) {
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
