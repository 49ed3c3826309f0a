/*
 * Turns hex text into bytes and moves bytes between flat buffers and machine memory, where an
 * address below kWordAreaEnd holds two bytes: the high half in wordHigh, the low half in memory.
 * PlaceProgram passes byte-addressed images to PlaceBytes and splits word-mode images itself,
 * while CodeBytes reads both layouts back into one stream.
 */
#include "simtool/memory_fill.h"

#include "common/text_util.h"

namespace hd61700::sim {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  const char upper = UpperCase(c);
  if (upper >= 'A' && upper <= 'F')
    return upper - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // For "1b" high is 1 and low is 11, so the byte is 1 << 4 | 11 = 27.
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

std::optional<std::string> PlaceBytes(MachineState& state, uint16_t address,
                                      std::span<const uint8_t> bytes) {
  if (!LoadBytes(state, address, bytes)) {
    return Format("%zu bytes at &H%04X run past &HFFFF", bytes.size(), address);
  }
  return std::nullopt;
}

std::optional<std::string> PlaceProgram(MachineState& state, const ProgramImage& image) {
  if (!image.wordMode) {
    return PlaceBytes(state, image.start, image.bytes);
  }
  const size_t words = image.bytes.size() / 2;
  // The sum is made in size_t, so it does not wrap at 16 bits; a program may end exactly at
  // kWordAreaEnd.
  if (image.start + words > kWordAreaEnd) {
    return Format("the word-addressed program at &H%04X runs past the word area's end &H0BFF",
                  image.start);
  }
  for (size_t i = 0; i < words; ++i) {
    state.wordHigh[image.start + i] = image.bytes[2 * i];
    state.memory[image.start + i] = image.bytes[2 * i + 1];
    state.loaded[image.start + i] = true;
  }
  return std::nullopt;
}

std::vector<uint8_t> CodeBytes(const MachineState& state, uint16_t address, size_t count) {
  std::vector<uint8_t> bytes;
  bytes.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    // The cast wraps the address: two addresses from &HFFFF on give one byte for &HFFFF and two
    // for &H0000.
    const auto at = static_cast<uint16_t>(address + i);
    if (at < kWordAreaEnd) {
      bytes.push_back(state.wordHigh[at]);
    }
    bytes.push_back(state.memory[at]);
  }
  return bytes;
}

}  // namespace hd61700::sim
