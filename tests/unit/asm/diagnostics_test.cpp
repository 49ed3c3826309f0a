#include "asm/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

// Each part of the place is left out when not known, and the code when Ok:
// the shapes the editors' problem matchers read.
TEST(Diagnostics, LeaveOutWhatIsNotKnown) {
  const struct {
    DiagnosticPlace place;
    Severity severity;
    ErrorCode code;
    const char* expected;
  } cases[] = {
      {{"prog.asm", 3, 12},
       Severity::Error,
       ErrorCode::UndefinedLabel,
       "prog.asm:3:12: error: text [015]\n"},
      {{"prog.asm", 3, 0},
       Severity::Error,
       ErrorCode::IllegalOperand,
       "prog.asm:3: error: text [009]\n"},
      {{"prog.asm", 0, 7}, Severity::Error, ErrorCode::Ok, "prog.asm: error: text\n"},
      {{"lib/x.asm", 2, 1}, Severity::Warning, ErrorCode::Ok, "lib/x.asm:2:1: warning: text\n"},
      {{kProgramName}, Severity::Warning, ErrorCode::Ok, "hd61700asm: warning: text\n"},
      {{"prog.asm", 1, 0},
       Severity::Error,
       ErrorCode::OperationTypeMismatch,
       "prog.asm:1: error: text [128]\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDiagnostic(c.place, c.severity, "text", c.code), c.expected);
  }
}

}  // namespace
}  // namespace hd61700
