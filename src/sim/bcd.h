#pragma once

#include <cstdint>

namespace hd61700::sim {

// A byte of two decimal digits and the decimal carry or borrow out of it.
struct BcdByte {
  uint8_t value = 0;
  bool carry = false;
};

// a + b digit by digit. Defined for every byte: a digit above 9 counts at its
// binary value, and each digit passes on at most one carry.
constexpr BcdByte BcdAdd(uint8_t a, uint8_t b) {
  int low = (a & 0x0F) + (b & 0x0F);
  int halfCarry = 0;
  if (low > 9) {
    low = (low + 6) & 0x0F;
    halfCarry = 1;
  }
  int total = low + (a & 0xF0) + (b & 0xF0) + 16 * halfCarry;
  bool carry = false;
  if (total > 0x9F) {
    total = (total + 0x60) & 0xFF;
    carry = true;
  }
  return {static_cast<uint8_t>(total), carry};
}

// a - b digit by digit; a low digit difference outside 0..9 borrows, as a
// negative one does.
constexpr BcdByte BcdSubtract(uint8_t a, uint8_t b) {
  int low = (a & 0x0F) - (b & 0x0F);
  int halfBorrow = 0;
  if (low < 0 || low > 9) {
    low = (low - 6) & 0x0F;
    halfBorrow = 1;
  }
  int total = low + (a & 0xF0) - (b & 0xF0) - 16 * halfBorrow;
  bool borrow = false;
  if (total < 0 || total > 0x9F) {
    total = (total - 0x60) & 0xFF;
    borrow = true;
  }
  return {static_cast<uint8_t>(total), borrow};
}

}  // namespace hd61700::sim
