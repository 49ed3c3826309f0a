#include "loader/program_input.h"

#include <charconv>

#include "common/addressing.h"
#include "common/text_util.h"
#include "loader/loader_reader.h"

namespace hd61700 {

namespace {

ProgramInput Failed(std::string message) {
  return {std::nullopt, std::move(message), {}};
}

// "1 HELLO.EXE, 2 WORLD.EXE": each program's number and name.
std::string ProgramList(const std::vector<LoadedImage>& programs) {
  std::string list;
  for (size_t i = 0; i < programs.size(); ++i) {
    list += Format("%s%zu", i == 0 ? "" : ", ", i + 1);
    if (!programs[i].programName.empty()) {
      list += " " + programs[i].programName;
    }
  }
  return list;
}

std::string ProgramCount(const std::vector<LoadedImage>& programs) {
  return programs.size() == 1
             ? "1 program"
             : Format("%zu programs (", programs.size()) + ProgramList(programs) + ")";
}

struct ProgramChoice {
  size_t index = 0;
  std::string error;  // when `wanted` names no program
};

// The program `wanted` names: a number counts from 1, anything else is a
// program name compared in either case.
ProgramChoice ChooseProgram(const std::vector<LoadedImage>& programs,
                            const std::optional<std::string>& wanted) {
  if (!wanted) {
    return {};
  }
  const char* end = wanted->data() + wanted->size();
  size_t number = 0;
  const auto [stop, error] = std::from_chars(wanted->data(), end, number);
  if (!wanted->empty() && error == std::errc() && stop == end) {
    if (number >= 1 && number <= programs.size()) {
      return {number - 1, {}};
    }
    return {0, Format("--program %zu: the file holds ", number) + ProgramCount(programs)};
  }
  for (size_t i = 0; i < programs.size(); ++i) {
    if (CopyUpper(programs[i].programName) == CopyUpper(*wanted)) {
      return {i, {}};
    }
  }
  return {0, "--program " + *wanted + ": no program of that name; the file holds " +
                 ProgramCount(programs)};
}

// The assembler's word addressing holds an image whose start word plus its
// byte count stays within 0x10000, the same bound as byte addressing.
ProgramInput ImageAt(uint32_t start, std::vector<uint8_t> bytes, std::optional<uint16_t> execute,
                     bool wordMode) {
  if (bytes.empty()) {
    return Failed("the input is empty");
  }
  if (wordMode && bytes.size() % 2 != 0) {
    return Failed(Format("%zu bytes are no whole number of 16-bit words", bytes.size()));
  }
  if (!Addressing::Fits(start, bytes.size())) {
    return Failed(wordMode ? Format("%zu bytes at word &H%04X do not fit: the start word and "
                                    "the byte count may add up to &H10000 at most",
                                    bytes.size(), start)
                           : Format("%zu bytes at &H%04X run past &HFFFF", bytes.size(), start));
  }
  return {ProgramImage{static_cast<uint16_t>(start), std::move(bytes), execute, wordMode}, {}, {}};
}

ProgramInput LoaderProgram(std::string_view text, std::optional<OutputFormat> named,
                           const InputPlacement& placement) {
  LoaderPrograms read =
      ReadLoaderPrograms(text, placement.org.value_or(0), named, placement.wordMode);
  if (read.programs.empty()) {
    return Failed(Format("line %zu: %s", read.error.line, read.error.message.c_str()));
  }
  const ProgramChoice choice = ChooseProgram(read.programs, placement.program);
  if (!choice.error.empty()) {
    return Failed(choice.error);
  }
  std::vector<std::string> notes;
  if (read.byteOrderMarkSkipped) {
    notes.emplace_back("skipped the UTF-8 byte-order mark before line 1");
  }
  if (read.programs.size() > 1) {
    notes.push_back("the file holds " + ProgramCount(read.programs) +
                    Format("; this is program %zu", choice.index + 1) +
                    (placement.program ? "" : ", --program chooses another"));
  }
  LoadedImage& image = read.programs[choice.index];
  // At start 0 both readings of a header agree; elsewhere the header decides.
  const bool headerCountsBytes =
      image.format != OutputFormat::FormatPas && !image.wordAddressing && image.startAddress != 0;
  if (placement.wordMode && headerCountsBytes) {
    return Failed("--word: the header's addresses count bytes, not words");
  }
  std::optional<uint16_t> execute;
  if (image.executeNamed && image.executeAddress < kAddressSpace) {
    execute = static_cast<uint16_t>(image.executeAddress);
  }
  ProgramInput input = ImageAt(image.startAddress, std::move(image.bytes), execute,
                               image.wordAddressing || placement.wordMode);
  input.notes = std::move(notes);
  return input;
}

}  // namespace

bool NamesRawBinary(std::string_view fileName) {
  return EndsWithUpper(fileName, ".BIN");
}

ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view fileName,
                              const InputPlacement& placement) {
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  const std::optional<OutputFormat> named = FormatOfName(fileName);
  // What the user said decides before the content: a loader file's name,
  // then a ".bin" name or --org; only a file none of them names is judged
  // by its content (a raw binary may well begin like a loader file).
  const bool saidRaw = placement.raw || (!named && (placement.org || NamesRawBinary(fileName)));
  if (!saidRaw && (named || LooksLikeLoaderFile(text))) {
    return LoaderProgram(text, named, placement);
  }
  if (placement.program) {
    return Failed(placement.raw ? "--program chooses a program of a loader file, not of a raw "
                                  "binary (--raw)"
                                : "--program chooses a program of a loader file; the input is a "
                                  "raw binary");
  }
  return ImageAt(placement.org.value_or(0), {content.begin(), content.end()}, std::nullopt,
                 placement.wordMode);
}

}  // namespace hd61700
