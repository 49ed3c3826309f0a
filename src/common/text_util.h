#pragma once

#include <string>
#include <string_view>

namespace hd61700 {

// Upper-case copy used before every comparison with a fixed table: only the
// letters a to z change, every other byte is kept. Absent, empty or overlong
// texts (more than 256 characters) give an empty copy.
std::string CopyUpper(std::string_view text);

// Replaces the text from the last "." of the file name (after the last "\"
// or "/") to the end by `extension`, or appends it when the file name holds
// no ".". A dot in a folder name never counts, so the result stays in the
// same folder.
std::string ReplaceExtension(std::string_view name, std::string_view extension);

// printf-style formatting into a string, for the fixed output formats.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace hd61700
