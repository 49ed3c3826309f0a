/*
 * Each test writes a command line as one string, splits it with Words and hands it to
 * ParseSimOptions. A refused line leaves options empty and puts its message in error, while an
 * accepted one fills options, so the accepting tests assert options before they look inside. The
 * parser sorts the words into the program name, the simulator's own settings and a list of
 * assembler options that keeps their order.
 */
#include "simtool/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace hd61700::sim {
namespace {

struct RefusedCase {
  // The message is compared whole, so a changed wording in the parser needs the same change in the
  // table.
  const char* arguments;
  const char* error;
};

TEST(SimOptions, BadCommandLinesSayWhatIsWrong) {
  // An option that takes no value becomes unknown once one is attached, as in --cycles=1. An empty
  // value after = is refused like a missing one, and /w right after --test ends the file list
  // before it has a file.
  const RefusedCase cases[] = {
      {"", "no program given"},
      {"--cycles", "no program given"},
      {"prog.asm --frobnicate", "unknown option --frobnicate"},
      {"prog.asm --trce=t.out", "unknown option --trce=t.out (did you mean --trace?)"},
      {"prog.asm --cycles=1", "unknown option --cycles=1"},
      {"prog.asm --call", "--call needs a value"},
      {"prog.asm --state-out=", "--state-out needs a value"},
      {"prog.asm --trace=", "--trace= needs a file name"},
      {"prog.asm --test", "--test needs at least one file"},
      {"prog.asm --test --cycles", "--test needs at least one file"},
      {"prog.asm --test /w", "--test needs at least one file"},
      {"prog.asm --test=a.test", "unknown option --test=a.test"},
      {"prog.asm --steps 0", "--steps needs a count of instructions from 1 on, in decimal"},
      {"prog.asm --load data.bin", "--load needs FILE@ADDR"},
      {"prog.asm --call A --start B", "--call and --start exclude each other"},
      {"prog.asm -i --test a.test", "--test and --interactive exclude each other"},
  };
  for (const RefusedCase& c : cases) {
    const ParsedSimOptions parsed = ParseSimOptions(Words(c.arguments));
    EXPECT_FALSE(parsed.options) << c.arguments;
    EXPECT_EQ(parsed.error, c.error) << c.arguments;
  }
}

// --test takes the files up to the next option of either tool; the plain
// arguments after the program are the assembler's.
TEST(SimOptions, TestFilesEndAtAnOptionOfEitherTool) {
  // The second --test adds to the files of the first. X=1 ends its list as /w ended the earlier
  // one, so d.test goes to the assembler.
  const ParsedSimOptions parsed =
      ParseSimOptions(Words("prog.asm --test a.test b.test /w --test c.test X=1 d.test --cycles"));
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->program, "prog.asm");
  EXPECT_EQ(parsed.options->testFiles, (std::vector<std::string>{"a.test", "b.test", "c.test"}));
  EXPECT_EQ(parsed.options->assemblerOptions, (std::vector<std::string>{"/w", "X=1", "d.test"}));
}

// The assembler's conventional options are taken anywhere and passed on as
// written, in order, with the classic ones; --symbols is the simulator's.
TEST(SimOptions, AssemblerOptionsArePassedOnInOrder) {
  // Joined forces are taken apart: -kw becomes -k and -w, and -DY becomes -D and Y. X=1 and inc
  // are taken as values of -D and -I, which leaves prog.asm as the program.
  const ParsedSimOptions parsed =
      ParseSimOptions(Words("-D X=1 prog.asm -I inc /w -kw --symbols p.sym -DY --call MAIN"));
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->program, "prog.asm");
  EXPECT_EQ(parsed.options->assemblerOptions,
            (std::vector<std::string>{"-D", "X=1", "-I", "inc", "/w", "-k", "-w", "-D", "Y"}));
  EXPECT_EQ(parsed.options->symbolsFile, "p.sym");
  EXPECT_EQ(parsed.options->call, "MAIN");
}

// A word after a bare --trace is not its file, so prog.asm stays the program and traceFile stays
// empty, while trace itself is still set.
TEST(SimOptions, TraceTakesItsFileOnlyAfterEquals) {
  const struct {
    const char* arguments;
    const char* program;
    const char* traceFile;
  } cases[] = {
      {"--trace prog.asm", "prog.asm", ""},
      {"prog.asm --trace=run.trace", "prog.asm", "run.trace"},
  };
  for (const auto& c : cases) {
    const ParsedSimOptions parsed = ParseSimOptions(Words(c.arguments));
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_TRUE(parsed.options->trace);
    EXPECT_EQ(parsed.options->program, c.program);
    EXPECT_EQ(parsed.options->traceFile, c.traceFile);
  }
}

}  // namespace
}  // namespace hd61700::sim
