/*
 * Checks the make rules written for an output file and its sources in two ways: against exact
 * expected text, and by letting an installed make read them. The second way works in a scratch
 * directory, where each round overwrites the Makefile and the result file.
 */
#include "output/dependency_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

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
    {": escaped, backslashes before an escaped character or at the end doubled",
     "c:d.bas",
     {"c:d#e.asm", "w\\#x\\"},
     "c\\:d.bas: c\\:d\\#e.asm w\\\\\\#x\\\\\n\nw\\\\\\#x\\\\:\n"},
};

TEST(DependencyRules, FormatsMakeRules) {
  for (const Case& c : kCases) {
    EXPECT_EQ(FormatDependencyRules(c.target, c.prerequisites), c.expected) << c.what;
  }
}

class DependencyRulesMake : public ScratchDirectory {};

// make itself reads the rules: for each name, a target NAME.bas with the
// prerequisites NAME.asm (present) and NAME.inc (absent, so only its empty
// rule lets make go on) must reach the recipe with the names unchanged.
TEST_F(DependencyRulesMake, MakeReadsEveryEscapedName) {
  // A non-zero status means make could not be run, which skips the test instead of failing it.
  if (std::system("make --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "make is not installed";
  }
  const std::string names[] = {"my prog", "c:d#e", "p$x", "w\\#x", "back\\slash"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    WriteFile(name + ".asm", "");
    const std::vector<std::string> prerequisites = {name + ".asm", name + ".inc"};
    std::string rules = FormatDependencyRules(name + ".bas", prerequisites);
    // The recipe has to follow the first line directly; further down it would belong to an empty
    // rule. The file function writes the names without a shell, which would interpret characters
    // such as $ and #, and it adds the final newline expected below.
    rules.insert(rules.find('\n') + 1, "\t$(file >result.txt,$@|$<)\n");
    WriteFile("Makefile", rules);
    // With no target named, make builds the first one, NAME.bas. That file is never created, so
    // the recipe always runs.
    ASSERT_EQ(std::system(("make -s -C " + PathOf("") + " >/dev/null 2>&1").c_str()), 0) << rules;
    EXPECT_EQ(ReadFile("result.txt"), name + ".bas|" + name + ".asm\n");
  }
}

}  // namespace
}  // namespace hd61700
