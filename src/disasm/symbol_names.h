#pragma once

#include <string_view>

namespace hd61700 {

// Whether a name from a symbol file can stand in the written source as a
// label and in operands: letters, digits, "_" and "@", not starting with a
// digit, short enough for the symbol table, and neither a register or
// condition name nor of the form the disassembler gives its own labels
// (L and four hexadecimal digits).
bool IsUsableName(std::string_view name);

}  // namespace hd61700
