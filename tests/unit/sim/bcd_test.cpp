/*
 * Checks packed-BCD byte addition and subtraction in two ways: a table of chosen pairs, some with
 * digits above 9, and a sweep over all 10,000 pairs of valid two-digit values against plain
 * integer arithmetic. Both read the same result type, whose carry member means a decimal carry
 * after an addition and a borrow after a subtraction.
 */
#include "sim/bcd.h"

#include <gtest/gtest.h>

namespace hd61700::sim {
namespace {

struct BcdCase {
  uint8_t a;
  uint8_t b;
  uint8_t sum;
  bool carry;
  uint8_t difference;
  bool borrow;
};

// Valid digits, carries out of either digit, and the results the rules give
// for digits above 9.
const BcdCase kBcdCases[] = {
    {0x58, 0x67, 0x25, true, 0x91, true},   {0x17, 0x42, 0x59, false, 0x75, true},
    {0x42, 0x17, 0x59, false, 0x25, false}, {0x99, 0x01, 0x00, true, 0x98, false},
    {0x00, 0x01, 0x01, false, 0x99, true},  {0x00, 0x00, 0x00, false, 0x00, false},
    {0x0F, 0x00, 0x15, false, 0x99, true},  {0x0F, 0x0F, 0x14, false, 0x00, false},
    {0xA0, 0x00, 0x00, true, 0x40, true},   {0x09, 0x09, 0x18, false, 0x00, false},
};

TEST(Bcd, AddAndSubtractEachPairOfBytes) {
  for (const BcdCase& c : kBcdCases) {
    const BcdByte sum = BcdAdd(c.a, c.b);
    // The int{} makes the stream print a number; a uint8_t would print as a character. Operands
    // appear in decimal, so 0x58 shows as 88.
    EXPECT_EQ(sum.value, c.sum) << int{c.a} << "+" << int{c.b};
    EXPECT_EQ(sum.carry, c.carry) << int{c.a} << "+" << int{c.b};
    const BcdByte difference = BcdSubtract(c.a, c.b);
    EXPECT_EQ(difference.value, c.difference) << int{c.a} << "-" << int{c.b};
    EXPECT_EQ(difference.carry, c.borrow) << int{c.a} << "-" << int{c.b};
  }
}

// For two valid BCD bytes the results are decimal arithmetic modulo 100.
TEST(Bcd, ValidDigitsGiveDecimalArithmetic) {
  const auto encode = [](int n) { return static_cast<uint8_t>((n / 10) << 4 | n % 10); };
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 100; ++y) {
      const BcdByte sum = BcdAdd(encode(x), encode(y));
      ASSERT_EQ(sum.value, encode((x + y) % 100)) << x << "+" << y;
      ASSERT_EQ(sum.carry, x + y >= 100) << x << "+" << y;
      const BcdByte difference = BcdSubtract(encode(x), encode(y));
      // Adding 100 keeps the left side of % from going negative: 3 - 5 gives 98, with a borrow.
      ASSERT_EQ(difference.value, encode((x - y + 100) % 100)) << x << "-" << y;
      ASSERT_EQ(difference.carry, x < y) << x << "-" << y;
    }
  }
}

}  // namespace
}  // namespace hd61700::sim
