#pragma once

#include <cstdint>
#include <string_view>

#include "common/error_code.h"

namespace hd61700 {

// Reads one literal: 'c' / "c", two characters in quotes, &B binary, &H
// hexadecimal or decimal. Returns IllegalOperand when the text is no literal
// (the caller may then try it as a symbol), OperandTooLong above 256
// characters, OperandRangeOver above 65535. `value` is set only on success.
ErrorCode ParseLiteral(std::string_view text, uint16_t& value);

}  // namespace hd61700
