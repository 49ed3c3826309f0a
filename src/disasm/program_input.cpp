#include "disasm/program_input.h"

#include "common/address_space.h"
#include "common/text_util.h"

namespace hd61700 {

namespace {

ProgramInput RawBinary(std::span<const uint8_t> content, uint16_t org) {
  if (content.empty()) {
    return {std::nullopt, "the input is empty"};
  }
  if (org + content.size() > kAddressSpace) {
    return {std::nullopt, Format("%zu bytes at &H%04X run past &HFFFF", content.size(),
                                 static_cast<unsigned>(org))};
  }
  return {ProgramImage{org, {content.begin(), content.end()}, std::nullopt}, {}};
}

}  // namespace

ProgramInput ReadProgramImage(std::span<const uint8_t> content, std::string_view,
                              std::optional<uint16_t> org) {
  return RawBinary(content, org.value_or(0));
}

}  // namespace hd61700
