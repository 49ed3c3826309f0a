#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/addressing.h"

namespace hd61700 {

// A program as a loader file or a raw binary holds it: its bytes and where
// they stand. The disassembler reads it, the simulator loads it.
struct ProgramImage {
  uint16_t start = 0;
  std::vector<uint8_t> bytes;  // 1 to 0x10000 - start bytes; whole words in word mode
  std::optional<uint16_t> execute;
  // Addresses count 16-bit words, two bytes each (the assembler's /w).
  bool wordMode = false;

  Addressing Units() const { return Addressing(wordMode); }
  size_t OffsetOf(uint16_t address) const { return Units().BytesOf(address - start); }
  uint16_t AddressOf(size_t offset) const {
    return static_cast<uint16_t>(start + Units().AddressesOf(static_cast<uint32_t>(offset)));
  }
  // The address after the last one the image fills.
  uint32_t EndAddress() const {
    return start + Units().AddressesOf(static_cast<uint32_t>(bytes.size()));
  }
  // The bytes of `length` from `address` on.
  std::span<const uint8_t> BytesAt(uint16_t address, size_t length) const {
    return std::span<const uint8_t>(bytes).subspan(OffsetOf(address), length);
  }
};

}  // namespace hd61700
