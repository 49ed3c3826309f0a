#include "disasm/program_input.h"

#include "common/address_space.h"
#include "common/text_util.h"
#include "output/loader_reader.h"

namespace hd61700 {

namespace {

// The format a file name suggests; it only breaks a tie between formats.
std::optional<OutputFormat> FormatOfName(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  const std::string extension =
      dot == std::string_view::npos ? std::string() : CopyUpper(fileName.substr(dot));
  constexpr OutputFormat kFormats[] = {OutputFormat::FormatBas, OutputFormat::FormatPbf,
                                       OutputFormat::FormatQl, OutputFormat::FormatPas};
  for (const OutputFormat format : kFormats) {
    if (extension == CopyUpper(LoaderExtension(format))) {
      return format;
    }
  }
  return std::nullopt;
}

ProgramInput Failed(std::string message) {
  return {std::nullopt, std::move(message)};
}

ProgramInput ImageAt(uint32_t start, std::vector<uint8_t> bytes, std::optional<uint16_t> execute) {
  if (bytes.empty()) {
    return Failed("the input is empty");
  }
  if (start + bytes.size() > kAddressSpace) {
    return Failed(Format("%zu bytes at &H%04X run past &HFFFF", bytes.size(), start));
  }
  return {ProgramImage{static_cast<uint16_t>(start), std::move(bytes), execute}, {}};
}

ProgramInput LoaderProgram(std::string_view text, std::string_view fileName,
                           std::optional<uint16_t> org) {
  LoaderReadResult read = ReadLoaderImage(text, org.value_or(0), FormatOfName(fileName));
  if (!read.image) {
    return Failed(Format("line %zu: %s", read.error.line, read.error.message.c_str()));
  }
  LoadedImage& image = *read.image;
  // Word addressing splits jump addresses over two words; the source
  // written here is for byte addressing only.
  if (image.wordAddressing) {
    return Failed("the loader holds a word-addressed program, which is not disassembled");
  }
  std::optional<uint16_t> execute;
  if (image.executeNamed && image.executeAddress < kAddressSpace) {
    execute = static_cast<uint16_t>(image.executeAddress);
  }
  return ImageAt(image.startAddress, std::move(image.bytes), execute);
}

}  // namespace

ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view fileName,
                              std::optional<uint16_t> org) {
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  if (LooksLikeLoaderFile(text)) {
    return LoaderProgram(text, fileName, org);
  }
  return ImageAt(org.value_or(0), {content.begin(), content.end()}, std::nullopt);
}

}  // namespace hd61700
