/*
 * Builds the one-line text of a diagnostic, leaving out the parts that are not known.
 */
#include "asm/diagnostics.h"

#include "common/text_util.h"

namespace hd61700 {

std::string FormatDiagnostic(const DiagnosticPlace& place, Severity severity,
                             std::string_view message, ErrorCode code) {
  std::string text(place.path);
  if (place.line != 0) {
    text += Format(":%u", place.line);
    // Tested inside the line check, so a column without a line is never printed.
    if (place.column != 0) {
      text += Format(":%u", place.column);
    }
  }
  text += severity == Severity::Error ? ": error: " : ": warning: ";
  text += message;
  if (code != ErrorCode::Ok) {
    // Padded to three digits: code 7 gives " [007]".
    text += Format(" [%03d]", static_cast<int>(code));
  }
  text += '\n';
  return text;
}

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
  // The notes and endColumn are not part of the line.
  return FormatDiagnostic({diagnostic.path, diagnostic.line, diagnostic.column},
                          diagnostic.severity, diagnostic.message, diagnostic.code);
}

}  // namespace hd61700
