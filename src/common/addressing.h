#pragma once

#include <cstdint>

#include "common/address_space.h"

namespace hd61700 {

// How addresses count: one byte each, or one 16-bit word each (word mode,
// the assembler's /w). A statement's length stays in bytes; in word mode it
// fills whole words.
class Addressing {
 public:
  constexpr Addressing() = default;
  constexpr explicit Addressing(bool words) : words_(words) {}

  constexpr bool Words() const { return words_; }

  // The bytes one address holds: 2 in word mode, else 1.
  constexpr uint32_t BytesPerAddress() const { return words_ ? 2 : 1; }

  // The bytes that a statement of `bytes` bytes fills: whole words in word
  // mode.
  constexpr uint32_t Occupied(uint32_t bytes) const { return words_ ? (bytes + 1) & ~1U : bytes; }

  // The addresses that `bytes` bytes span, and the bytes of `addresses`.
  constexpr uint32_t AddressesOf(uint32_t bytes) const { return bytes / BytesPerAddress(); }
  constexpr uint32_t BytesOf(uint32_t addresses) const { return addresses * BytesPerAddress(); }

  // The address of the last of `bytes` bytes (rounded to words) placed at
  // `address`.
  constexpr uint16_t LastAddress(uint16_t address, uint32_t bytes) const {
    return static_cast<uint16_t>(address + AddressesOf(Occupied(bytes)) - 1);
  }

  // Whether `bytes` more bytes fit at the counter `counter`, ending at
  // address 0xFFFF at the latest. The check compares the byte count with the
  // counter in word mode too, which is how the assembler has always measured
  // the room left. The count is 64-bit so that a size computed from bitmap
  // dimensions is compared before anything is allocated for it.
  static constexpr bool Fits(uint32_t counter, uint64_t bytes) {
    return counter <= kAddressSpace && bytes <= kAddressSpace - counter;
  }

 private:
  bool words_ = false;
};

}  // namespace hd61700
