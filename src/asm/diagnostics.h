#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_code.h"

namespace hd61700 {

enum class Severity : uint8_t { Error, Warning };

// The name diagnostics give when no file is concerned (a bad command line).
inline constexpr std::string_view kProgramName = "hd61700asm";

// What a diagnostic concerns: a file, and in it a line and a column (each
// from 1; 0 when not known or when the whole file is concerned).
struct DiagnosticPlace {
  std::string_view path;
  uint32_t line = 0;
  uint32_t column = 0;
};

// A place a diagnostic relates to besides its own: the first definition of
// a label defined twice, the line that included a file or called a macro.
struct DiagnosticNote {
  std::string path;
  uint32_t line = 0;
  uint32_t column = 0;  // 0: not known
  std::string message;

  friend bool operator==(const DiagnosticNote&, const DiagnosticNote&) = default;
};

// A diagnostic as a value, for a host that assembles in-process.
struct Diagnostic {
  std::string path;
  uint32_t line = 0;    // from 1; 0: the whole file
  uint32_t column = 0;  // from 1; 0: not known
  Severity severity = Severity::Error;
  std::string message;
  ErrorCode code = ErrorCode::Ok;
  // The column just after the offending text; `column` when its end is not
  // known.
  uint32_t endColumn = 0;
  std::vector<DiagnosticNote> notes;  // innermost first
};

// One line for editors and build tools:
// "PATH:LINE:COLUMN: error: MESSAGE [CODE]". A line of 0 leaves out
// ":LINE:COLUMN", a column of 0 ":COLUMN", an Ok code " [CODE]".
std::string FormatDiagnostic(const DiagnosticPlace& place, Severity severity,
                             std::string_view message, ErrorCode code = ErrorCode::Ok);
std::string FormatDiagnostic(const Diagnostic& diagnostic);

}  // namespace hd61700
