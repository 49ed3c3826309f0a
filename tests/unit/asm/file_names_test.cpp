#include "asm/file_names.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace hd61700 {
namespace {

constexpr const char* kRefused =
    "Invalid Program Name. Commas, quotes and control characters are not allowed.\n";

// The program name becomes a field of the loader's header line, whether it
// comes from the source name or from /o.
TEST(DeriveOutputNames, ProgramNamesThatWouldBreakTheHeaderAreRefused) {
  const struct {
    const char* name;
    std::string source;
    std::string given;  // empty: derived from the source
    bool accepted;
  } cases[] = {
      {"plain source", "sub/prog.asm", "", true},
      {"byte above 127", "pr\xC4g.asm", "", true},
      {"comma in the source", "a,b.asm", "", false},
      {"comma in a folder only", "a,b/prog.asm", "", true},
      {"double quote", "prog.asm", "A\"B.BIN", false},
      {"single quote", "it's.asm", "", false},
      {"line feed", "prog.asm", "X\n1000 DATA", false},
      {"carriage return", "prog.asm", "X\r", false},
      {"tab", "prog.asm", "A\tB", false},
      {"DEL", "prog.asm", "A\x7F", false},
      {"given name with dots and blanks", "prog.asm", "MY PROG.V1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Options options;
    options.SourceName = c.source;
    options.ProgramName = c.given;
    options.ProgramNameGiven = !c.given.empty();
    OutputNames names;
    std::ostringstream console;
    EXPECT_EQ(DeriveOutputNames(options, names, console), c.accepted);
    EXPECT_EQ(console.str(), c.accepted ? "" : kRefused);
  }
}

}  // namespace
}  // namespace hd61700
