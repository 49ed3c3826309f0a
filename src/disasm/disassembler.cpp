#include "disasm/disassembler.h"

#include <fstream>
#include <vector>

#include "common/text_file.h"
#include "disasm/listing_text.h"
#include "disasm/program_input.h"
#include "disasm/source_text.h"

namespace hd61700 {

namespace {

// Larger than any loader file of a 64 KiB program, with room for a BASIC
// program around it.
constexpr std::streamsize kMaxInputBytes = 16 * 1024 * 1024;

struct FileContent {
  std::optional<std::vector<uint8_t>> bytes;
  std::string error;  // when there are no bytes
};

FileContent ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return {std::nullopt, "cannot read " + path};
  }
  std::vector<uint8_t> content;
  char buffer[4096];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    content.insert(content.end(), buffer, buffer + file.gcount());
    if (static_cast<std::streamsize>(content.size()) > kMaxInputBytes) {
      return {std::nullopt, path + ": larger than any program or loader file (16 MiB)"};
    }
  }
  if (file.bad()) {
    return {std::nullopt, "cannot read " + path};
  }
  return {std::move(content), {}};
}

}  // namespace

Disassembler::Disassembler(DisassemblerOptions options, std::ostream& output,
                           std::ostream& diagnostics)
    : options_(std::move(options)), output_(output), diagnostics_(diagnostics) {}

int Disassembler::Run() {
  if (!ReadInput()) {
    return 1;
  }
  const std::string text = OutputText();
  return WriteOutput(text) ? 0 : 1;
}

bool Disassembler::ReadInput() {
  const FileContent content = ReadWholeFile(options_.inputName);
  if (!content.bytes) {
    Fail(content.error);
    return false;
  }
  ProgramInput input =
      ReadProgramImage(*content.bytes, options_.inputName, {options_.org, options_.wordMode});
  if (!input.image) {
    Fail(options_.inputName + ": " + input.error);
    return false;
  }
  image_ = std::move(input.image);
  return true;
}

std::string Disassembler::OutputText() const {
  const Disassembly disassembly = DisassembleImage(*image_, options_.dataRanges);
  return options_.listing ? FormatListing(*image_, disassembly)
                          : FormatSource(*image_, disassembly);
}

bool Disassembler::WriteOutput(const std::string& text) {
  if (!options_.outputName) {
    output_ << text;
    output_.flush();
    if (!output_) {
      Fail("cannot write the standard output");
      return false;
    }
    return true;
  }
  // The file reaches its name only when complete: a failed write leaves an
  // earlier file of that name as it was.
  TextFile file;
  if (!file.Create(*options_.outputName)) {
    Fail("cannot create " + *options_.outputName);
    return false;
  }
  file.Write(text);
  if (!file.Close()) {
    Fail("cannot write " + *options_.outputName);
    return false;
  }
  return true;
}

int Disassembler::Fail(const std::string& message) {
  diagnostics_ << "hd61700dis: " << message << "\n";
  return 1;
}

}  // namespace hd61700
