#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error_code.h"

namespace hd61700 {

enum class Severity : uint8_t { Error, Warning };

// The name diagnostics give when no file is concerned (a bad command line).
inline constexpr std::string_view kProgramName = "hd61700asm";

// One line for editors and build tools: "PATH:LINE: error: MESSAGE [CODE]".
// A line of 0 (a whole file) leaves out ":LINE", an Ok code " [CODE]".
std::string FormatDiagnostic(std::string_view path, uint32_t line, Severity severity,
                             std::string_view message, ErrorCode code = ErrorCode::Ok);

}  // namespace hd61700
