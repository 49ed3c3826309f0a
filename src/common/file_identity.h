#pragma once

#include <string>

namespace hd61700 {

// Whether two names reach one existing file, however they are spelt (links,
// "./", another folder's "..", a hard link): the file's identity decides,
// not its name.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace hd61700
