#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "disasm/disassembly.h"

namespace hd61700 {

// One piece of the image: an instruction, or one address of data (a byte,
// or a word in word mode).
struct Unit {
  uint16_t address = 0;
  uint16_t length = 1;  // in bytes
  LineContent content = LineContent::Instruction;
  Instruction instruction;
};

// Reads the unit at an address: an instruction wherever the table has one
// that the assembler writes back to the same bytes and that stays out of the
// data ranges, else one address of data saying why.
class ImageReader {
 public:
  ImageReader(const ProgramImage& image, std::span<const AddressRange> data)
      : image_(image), data_(data) {}

  Unit At(uint16_t address) const;
  bool Inside(uint32_t address) const {
    return address >= image_.start && address < image_.EndAddress();
  }
  // Whether a data range holds any address from `first` to `last`.
  bool Forced(uint32_t first, uint32_t last) const;
  // A unit of data that no path reached, or a data range holds.
  Unit DataAt(uint16_t address) const;

  // The sweep from the first byte on: each unit starts where the last ended.
  std::vector<Unit> LinearUnits() const;

 private:
  const ProgramImage& image_;
  std::span<const AddressRange> data_;
};

}  // namespace hd61700
