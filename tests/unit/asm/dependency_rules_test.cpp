/*
 * Checks the makefile rules that name an output and the files it was built from, in three ways. A
 * table compares the formatted text exactly, a run of make itself confirms that the escaped names
 * are read back unchanged, and a last table covers names that cannot be written in a rule at all.
 * The make run is skipped where the tool is missing, so the text table has to stand on its own.
 */
#include "asm/dependency_rules.h"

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
  // The source comes first and gets no empty rule of its own; the names after it do.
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
    {"% escaped only where a target would make it a pattern",
     "a%b.bas",
     {"a%b.asm", "x%.inc"},
     "a\\%b.bas: a%b.asm x%.inc\n\nx\\%.inc:\n"},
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
  if (std::system("make --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "make is not installed";
  }
  const std::string names[] = {"my prog", "c:d#e", "p$x", "w\\#x", "back\\slash", "5%", "w\\%x"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Empty content is enough, since make needs the file just to exist.
    WriteFile(name + ".asm", "");
    const std::vector<std::string> prerequisites = {name + ".asm", name + ".inc"};
    std::string rules = FormatDependencyRules(name + ".bas", prerequisites);
    // The recipe has to follow the first rule's line directly, before the empty rules. $(file)
    // lets make write the names itself, so no shell can alter them.
    rules.insert(rules.find('\n') + 1, "\t$(file >result.txt,$@|$^)\n");
    WriteFile("Makefile", rules);
    // The target is named: make takes no target with a '%' as its default.
    const std::string make = "make -s -C " + PathOf("") + " '" + name + ".bas' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << rules;
    EXPECT_EQ(ReadFile("result.txt"), name + ".bas|" + name + ".asm " + name + ".inc\n");
  }
}

TEST(DependencyRules, FindsNamesMakeCannotRead) {
  const struct {
    std::string target;
    std::vector<std::string> prerequisites;
    // The first bad name is reported, with the target looked at before the prerequisites: p;q.bas
    // wins over p;q.asm.
    std::string name;  // empty: every name can be written
    std::string reason;
  } cases[] = {
      {"p.bas", {"p.asm", "a~b.inc", "c=d/../e.inc"}, "c=d/../e.inc", "'='"},
      {"p;q.bas", {"p;q.asm"}, "p;q.bas", "';'"},
      {"p.bas", {"p.asm", "tab\there.inc"}, "tab\there.inc", "a tab"},
      {"p.bas", {"p.asm", "o|p.inc"}, "o|p.inc", "'|'"},
      {"p.bas", {"p.asm", "lib/*.inc", "a?.inc"}, "lib/*.inc", "'*'"},
      {"p.bas", {"p.asm", "a?.inc"}, "a?.inc", "'?'"},
      {"[x].bas", {"[x].asm"}, "[x].bas", "'['"},
      {"p.bas", {"p.asm", "two\nlines.inc", "x\ry.inc"}, "two\nlines.inc", "a line end"},
      {"p.bas", {"~/p.asm"}, "~/p.asm", "a leading '~' (a home folder to make)"},
      {"p%.bas", {"p.asm", "a~b.inc", "x].inc", "c:d#e$ f%.inc"}, "", ""},
  };
  for (const auto& c : cases) {
    const std::optional<UnwritableMakeName> found =
        FindNameMakeCannotRead(c.target, c.prerequisites);
    if (c.name.empty()) {
      EXPECT_FALSE(found) << c.target;
      continue;
    }
    // Fatal, because the next lines dereference the optional.
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->name, c.name);
    EXPECT_EQ(found->reason, c.reason);
  }
}

}  // namespace
}  // namespace hd61700
