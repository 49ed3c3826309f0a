#include "asm/assembler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

#include "test_support.h"

namespace hd61700 {
namespace {

// A run's parts refer to each other, so a run must stay where it was built.
static_assert(!std::is_copy_constructible_v<Assembler>);
static_assert(!std::is_move_constructible_v<Assembler>);

// Runs the assembler on sources written into a fresh scratch directory.
class AssemblerRun : public ScratchDirectory {
 protected:
  struct Outcome {
    int status;
    std::string console;
  };

  Outcome Run(const std::string& source) const {
    Options options;
    options.SourceName = PathOf(source);
    std::ostringstream console;
    const int status = Assembler(options, console).RunAssembly();
    return {status, console.str()};
  }
};

TEST_F(AssemblerRun, RunsInOneProcessDoNotShareState) {
  WriteFile("a.asm", "        ORG &H100\nA1:     DB 1,2\n#IF 1\n");
  WriteFile("b.asm", "        ORG &H100\nA1:     DB 1,2\n");
  EXPECT_EQ(Run("a.asm").status, 23);  // the #IF block is left open
  EXPECT_EQ(Run("b.asm").status, 0);   // no symbol, condition or image left over
  EXPECT_EQ(ReadFile("b.bas"), "999 DATA B.BIN,&H100,&H101,&H0\r\n1000 DATA 0102,03\r\n");
}

TEST_F(AssemblerRun, ConsoleTextGoesToTheRunsSink) {
  WriteFile("p.asm", "        ORG 0\n        NOP\n");
  const Outcome run = Run("p.asm");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "Input : " + PathOf("p.asm") +
                             " \n PASS 1 END \n PASS 2 END\nASSEMBLY COMPLETE, NO ERRORS FOUND\n");
}

}  // namespace
}  // namespace hd61700
