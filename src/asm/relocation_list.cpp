#include "asm/relocation_list.h"

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr uint32_t kOpeningBytes = 4;
constexpr uint32_t kPairBytes = 4;
constexpr uint32_t kClosingWordBytes = 2;

// At least four digits; the 32-bit closing value may need more.
std::string SingleLine(uint32_t value) {
  std::string line = "DW &H";
  AppendHex(line, value, 4);
  return line + "\n";
}

// The end is not truncated to 16 bits, so a program reaching 0xFFFF keeps
// all its addresses.
bool InsideProgram(uint16_t value, uint32_t startAddress, uint32_t imageSize) {
  return value >= startAddress && value < startAddress + imageSize;
}

}  // namespace

bool RelocationList::Open(const std::string& path) {
  if (!file_.Create(path)) {
    return false;
  }
  file_.Write(SingleLine(0));
  file_.Write(SingleLine(0xFFFF));
  byteCount_ = kOpeningBytes;
  return true;
}

// Each line holds where the field sits and what it refers to, both relative
// to the start of the program.
void RelocationList::WriteRelocationEntries(std::span<const AddressReference> fields,
                                            uint32_t startAddress, uint32_t imageSize) {
  for (const AddressReference& field : fields) {
    if (!InsideProgram(field.value, startAddress, imageSize)) {
      continue;
    }
    const auto position = static_cast<uint16_t>(field.fieldAddress - startAddress);
    const auto target = static_cast<uint16_t>(field.value - startAddress);
    std::string line = "DW &H";
    AppendHex(line, position, 4);
    line += ",&H";
    AppendHex(line, target, 4);
    file_.Write(line + "\n");
    byteCount_ += kPairBytes;
  }
}

void RelocationList::Finish(uint32_t imageOffset, bool startGiven, uint32_t executeAddress,
                            uint32_t startAddress) {
  file_.Write(SingleLine(imageOffset + byteCount_ + kClosingWordBytes));
  // The first line keeps its length, so rewriting it leaves the rest intact.
  if (file_.Rewind()) {
    file_.Write(SingleLine(startGiven ? (executeAddress - startAddress) & 0xFFFF : 0));
  }
}

}  // namespace hd61700
