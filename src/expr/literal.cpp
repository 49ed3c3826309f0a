/*
 * Turns the text of one literal into a 16-bit value. ParseLiteral tries the quoted form first,
 * then the &B and &H prefixes, and hands whatever is left to ParseDigits as decimal, so a name
 * such as FOLD comes back as IllegalOperand at its first letter.
 */
#include "expr/literal.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxLiteralLength = 256;
constexpr uint32_t kMaxValue = 0xFFFF;

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Accumulates digits of `base`; the value saturates above 65535 so that any
// number of digits ends in OperandRangeOver rather than wrapping.
ErrorCode ParseDigits(std::string_view digits, uint32_t base, uint16_t& value) {
  uint32_t result = 0;
  for (char c : digits) {
    const int digit = DigitValue(c);
    if (digit < 0 || static_cast<uint32_t>(digit) >= base) {
      return ErrorCode::IllegalOperand;
    }
    result = result * base + static_cast<uint32_t>(digit);
    // Clamping to 65536 keeps the next step within 32 bits (65536 * 16 + 15) while the scan goes
    // on, so a bad digit after an overflow still gives IllegalOperand: "99999Z" is no literal, not
    // a number out of range.
    if (result > kMaxValue) {
      result = kMaxValue + 1;
    }
  }
  if (result > kMaxValue) {
    return ErrorCode::OperandRangeOver;
  }
  value = static_cast<uint16_t>(result);
  return ErrorCode::Ok;
}

bool HasPrefix(std::string_view text, char letter) {
  return text.size() >= 2 && text[0] == '&' && (text[1] == letter || text[1] == letter + 32);
}

}  // namespace

ErrorCode ParseLiteral(std::string_view text, uint16_t& value) {
  if (text.empty()) {
    return ErrorCode::IllegalOperand;
  }
  if (text.size() > kMaxLiteralLength) {
    return ErrorCode::OperandTooLong;
  }
  if (IsQuote(text.front()) && text.back() == text.front()) {
    const auto byte = [&](size_t i) {
      return static_cast<uint16_t>(static_cast<uint8_t>(text[i]));
    };
    if (text.size() == 3) {
      value = byte(1);
      return ErrorCode::Ok;
    }
    if (text.size() == 4) {
      // The first character is the low byte: "AB" gives &H41 + 256 * &H42 = &H4241. The cast in
      // `byte` keeps characters above 127 from turning negative.
      value = static_cast<uint16_t>(byte(1) + 256 * byte(2));
      return ErrorCode::Ok;
    }
    return ErrorCode::IllegalOperand;
  }
  if (HasPrefix(text, 'B')) {
    return ParseDigits(text.substr(2), 2, value);
  }
  if (HasPrefix(text, 'H')) {
    if (text.size() == 2) {
      return ErrorCode::IllegalOperand;
    }
    return ParseDigits(text.substr(2), 16, value);
  }
  return ParseDigits(text, 10, value);
}

}  // namespace hd61700
