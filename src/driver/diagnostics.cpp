/*
 * Builds one diagnostic line by appending path, line number, severity, message and error code in
 * that order, leaving out the optional parts.
 */
#include "driver/diagnostics.h"

#include "common/text_util.h"

namespace hd61700 {

std::string FormatDiagnostic(std::string_view path, uint32_t line, Severity severity,
                             std::string_view message, ErrorCode code) {
  std::string text(path);
  if (line != 0) {
    text += Format(":%u", line);
  }
  text += severity == Severity::Error ? ": error: " : ": warning: ";
  text += message;
  if (code != ErrorCode::Ok) {
    // At least three digits are written, so code 7 gives " [007]".
    text += Format(" [%03d]", static_cast<int>(code));
  }
  text += '\n';
  return text;
}

}  // namespace hd61700
