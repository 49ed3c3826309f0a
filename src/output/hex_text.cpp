/*
 * Takes digits from the lowest four bits up, putting each in front; zero with `minDigits` 0 gives
 * an empty text.
 */
#include "output/hex_text.h"

namespace hd61700 {

std::string HexText(uint32_t value, size_t minDigits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  while (value != 0 || digits.size() < minDigits) {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  }
  return digits;
}

}  // namespace hd61700
