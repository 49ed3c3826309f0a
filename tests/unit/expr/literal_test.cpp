/*
 * Checks ParseLiteral, which reads decimal, &H, &B and quoted literals into a 16-bit value. Tables
 * of texts go row by row through Check, which compares the error code and the output value, on
 * failure as well as on success. The tables cover accepted forms, the limits on value and length,
 * and text that must be refused.
 */
#include "expr/literal.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

// No row expects this value, so it shows whether ParseLiteral wrote to its output.
constexpr uint16_t kUntouched = 0xA5A5;

struct Case {
  std::string text;
  ErrorCode code;
  uint16_t value;  // meaningful only when code is Ok
};

// A failed parse must leave the output as it was, so the value is compared for error rows too.
void Check(const Case& c) {
  SCOPED_TRACE("literal \"" + c.text + "\"");
  uint16_t value = kUntouched;
  const ErrorCode code = ParseLiteral(c.text, value);
  EXPECT_EQ(static_cast<int>(code), static_cast<int>(c.code));
  EXPECT_EQ(value, c.code == ErrorCode::Ok ? c.value : kUntouched);
}

// Seventeen ones are 131071, just one binary digit too many. The other two are 2^32, which a
// 32-bit accumulator would wrap to 0, and 2^64+1, which a 64-bit one would wrap to 1.
const std::string kSeventeenOnes(17, '1');
const std::string kOneAnd32Zeros = "1" + std::string(32, '0');
const std::string kOneAnd64ZerosAndOne = "1" + std::string(63, '0') + "1";

// Leading zeros do not count against the range. &B without digits is 0, while &H without digits is
// an error.
TEST(Literal, NumericFormsUpTo65535) {
  const Case cases[] = {
      {"0", ErrorCode::Ok, 0},
      {"65535", ErrorCode::Ok, 65535},
      {"00012", ErrorCode::Ok, 12},
      {"010", ErrorCode::Ok, 10},  // a leading zero keeps the base decimal
      {"&HFFFF", ErrorCode::Ok, 65535},
      {"&hffff", ErrorCode::Ok, 65535},
      {"&HaBcD", ErrorCode::Ok, 0xABCD},
      {"&H0000FFFF", ErrorCode::Ok, 65535},
      {"&H7", ErrorCode::Ok, 7},
      {"&B1111111111111111", ErrorCode::Ok, 65535},
      {"&b101", ErrorCode::Ok, 5},
      {"&B0000000000000000001", ErrorCode::Ok, 1},
      {"&B", ErrorCode::Ok, 0},
      {"&b", ErrorCode::Ok, 0},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

TEST(Literal, ValuesAbove65535AreOutOfRange) {
  const Case cases[] = {
      {"65536", ErrorCode::OperandRangeOver, 0},
      {"99999", ErrorCode::OperandRangeOver, 0},
      {"&H10000", ErrorCode::OperandRangeOver, 0},
      {"&B" + kSeventeenOnes, ErrorCode::OperandRangeOver, 0},
      {"4294967296", ErrorCode::OperandRangeOver, 0},
      {"&H100000000", ErrorCode::OperandRangeOver, 0},
      {"&B" + kOneAnd32Zeros, ErrorCode::OperandRangeOver, 0},
      // Values that would wrap to small numbers in any fixed-width accumulator.
      {"18446744073709551617", ErrorCode::OperandRangeOver, 0},
      {"&H10000000000000001", ErrorCode::OperandRangeOver, 0},
      {"&B" + kOneAnd64ZerosAndOne, ErrorCode::OperandRangeOver, 0},
      {std::string(200, '9'), ErrorCode::OperandRangeOver, 0},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

// The limit is 256 characters, whatever they are: 257 zeros are too long although their value is
// 0, and 257 letters are too long rather than illegal.
TEST(Literal, LengthLimitComesBeforeTheRange) {
  const Case cases[] = {
      {std::string(256, '0'), ErrorCode::Ok, 0},
      {std::string(255, '0') + "7", ErrorCode::Ok, 7},
      {std::string(257, '0'), ErrorCode::OperandTooLong, 0},
      {std::string(257, '9'), ErrorCode::OperandTooLong, 0},
      {std::string(257, 'Z'), ErrorCode::OperandTooLong, 0},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

// The first character goes into the low byte: 'AB' is 0x41 + 0x42*256 = 0x4241. The outer quotes
// must match, and what lies between them is taken as it is, so ''' is the quote itself, 39. A
// sign-extended 0xE0 would come out as 0xFFE0.
TEST(Literal, QuotedCharacters) {
  const Case cases[] = {
      {"'A'", ErrorCode::Ok, 65},
      {"\"A\"", ErrorCode::Ok, 65},
      {"'a'", ErrorCode::Ok, 97},
      {"' '", ErrorCode::Ok, 32},
      {"'\"'", ErrorCode::Ok, 34},
      {"\"'\"", ErrorCode::Ok, 39},
      {"'''", ErrorCode::Ok, 39},
      {"'+'", ErrorCode::Ok, 43},
      {"'\xE0'", ErrorCode::Ok, 0xE0},  // bytes are unsigned
      {"'AB'", ErrorCode::Ok, 0x4241},
      {"\"AB\"", ErrorCode::Ok, 0x4241},
      {"'\xFF\x81'", ErrorCode::Ok, 0x81FF},
      {"''", ErrorCode::IllegalOperand, 0},
      {"'", ErrorCode::IllegalOperand, 0},
      {"'ABC'", ErrorCode::IllegalOperand, 0},
      {"'A\"", ErrorCode::IllegalOperand, 0},
      {"\"AB'", ErrorCode::IllegalOperand, 0},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

// A sign is not part of a literal; the expression evaluator handles a leading one. One stray
// character, as in &H12G or 1 2, rejects the whole text instead of ending the number early.
TEST(Literal, OtherTextIsNoLiteral) {
  const Case cases[] = {
      {"", ErrorCode::IllegalOperand, 0},      {"12AB", ErrorCode::IllegalOperand, 0},
      {"&O17", ErrorCode::IllegalOperand, 0},  {"0x10", ErrorCode::IllegalOperand, 0},
      {"$10", ErrorCode::IllegalOperand, 0},   {"-5", ErrorCode::IllegalOperand, 0},
      {"+5", ErrorCode::IllegalOperand, 0},    {"10H", ErrorCode::IllegalOperand, 0},
      {"&H", ErrorCode::IllegalOperand, 0},    {"&h", ErrorCode::IllegalOperand, 0},
      {"&H12G", ErrorCode::IllegalOperand, 0}, {"&B102", ErrorCode::IllegalOperand, 0},
      {"&", ErrorCode::IllegalOperand, 0},     {"&X1", ErrorCode::IllegalOperand, 0},
      {"ABC", ErrorCode::IllegalOperand, 0},   {"1 2", ErrorCode::IllegalOperand, 0},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

}  // namespace
}  // namespace hd61700
