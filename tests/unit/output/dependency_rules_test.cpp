#include "output/dependency_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hd61700 {
namespace {

struct Case {
  const char* what;
  std::string target;
  std::vector<std::string> prerequisites;
  std::string expected;
};

const Case kCases[] = {
    {"the source alone", "p.bas", {"p.asm"}, "p.bas: p.asm\n"},
    {"every file after the source gets an empty rule",
     "p.bas",
     {"p.asm", "inc/a.asm", "b.bin"},
     "p.bas: p.asm inc/a.asm b.bin\n\ninc/a.asm:\n\nb.bin:\n"},
    {"blanks, # and $ are escaped for make",
     "out dir/p.bas",
     {"my prog.asm", "a#1.asm", "$x.bin"},
     "out\\ dir/p.bas: my\\ prog.asm a\\#1.asm $$x.bin\n\na\\#1.asm:\n\n$$x.bin:\n"},
};

TEST(DependencyRules, FormatsMakeRules) {
  for (const Case& c : kCases) {
    EXPECT_EQ(FormatDependencyRules(c.target, c.prerequisites), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace hd61700
