#pragma once

#include <string_view>

namespace hd61700 {

// Whether a name from a symbol file can stand in the written source as a
// label and in operands: letters, digits, "_" and "@", not starting with a
// digit, short enough for the symbol table, and neither a register or
// condition name nor of the form the disassembler gives its own labels
// (L and four hexadecimal digits).
bool IsUsableName(std::string_view name);

// Whether a name from a symbol file can label a place in the written
// source: a usable name, or a local label's full name ("SCOPE.own") whose
// scope is usable and whose own name, with its dot, fits a label field and
// is no one-letter suffix (".L" is the low byte of SCOPE).
bool IsUsableLabelName(std::string_view name);

// How a label is written on its line: a local label's full name as its
// own name with the dot (".own"), any other as it is.
std::string_view WrittenLabel(std::string_view label);

// The scope of a local label's full name ("SCOPE"); empty for any other.
std::string_view ScopeOfLabel(std::string_view label);

}  // namespace hd61700
