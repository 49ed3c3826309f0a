#include "source/include_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

class IncludeStackTest : public ScratchDirectory {
 protected:
  // Reads one line and returns its text.
  std::string Read() {
    last_ = stack_.ReadLine();
    return std::string(last_.text);
  }

  IncludeStack stack_;
  IncludeStack::Line last_;
};

// Expansions opened by a line of an include file, of macros defined in the
// main source: their lines are numbered after the definition's line, belong
// to its file and carry the trail back to the line that opened each; the
// include file's count goes on after.
TEST_F(IncludeStackTest, ExpansionLinesSayWhereTheyWereDefinedAndExpanded) {
  const std::string main = WriteFile("main.asm", "M1\nM2\n");
  const std::string inner = WriteFile("inner.asm", "I1\nI2\n");
  ASSERT_TRUE(stack_.OpenMain(Disk(), main));
  EXPECT_EQ(Read(), "M1");
  EXPECT_EQ(stack_.OriginTrail(last_.where), "");
  ASSERT_TRUE(stack_.PushFile(Disk(), inner));
  EXPECT_EQ(Read(), "I1");
  EXPECT_EQ(stack_.OriginTrail(last_.where), "in file included from " + main + ":1");
  EXPECT_FALSE(stack_.InExpansion());

  stack_.PushExpansion("OUTER", std::make_unique<StoredLines>(std::vector<std::string>{"E1"}),
                       SourceLine{0, 1});
  EXPECT_EQ(Read(), "E1");
  EXPECT_TRUE(stack_.InExpansion());
  const SourceLine outerLine = last_.where;
  EXPECT_EQ(outerLine.number, 2u);
  stack_.PushExpansion("INNER", std::make_unique<StoredLines>(std::vector<std::string>{"N1", "N2"}),
                       SourceLine{0, 5});
  EXPECT_EQ(Read(), "N1");
  EXPECT_EQ(Read(), "N2");
  const SourceLine innerLine = last_.where;
  EXPECT_EQ(innerLine.number, 7u);
  EXPECT_EQ(stack_.CurrentFileName(), main);
  EXPECT_EQ(stack_.FileOf(innerLine), main);
  const std::string included = "in file included from " + main + ":1";
  EXPECT_EQ(stack_.OriginTrail(outerLine),
            "in expansion of macro OUTER, called from " + inner + ":1; " + included);
  EXPECT_EQ(stack_.OriginTrail(innerLine), "in expansion of macro INNER, called from " + main +
                                               ":2; in expansion of macro OUTER, called from " +
                                               inner + ":1; " + included);

  EXPECT_EQ(Read(), "");  // the end of INNER
  EXPECT_EQ(last_.result, SourceReader::EndOfFile);
  stack_.Pop();
  EXPECT_EQ(Read(), "");  // the end of OUTER
  stack_.Pop();
  EXPECT_EQ(Read(), "I2");
  EXPECT_EQ(last_.where.number, 2u);
  EXPECT_EQ(stack_.FileOf(last_.where), inner);
  EXPECT_EQ(stack_.Depth(), 1u);
  EXPECT_EQ(stack_.LinesThisPass(), 8u);
}

// The next pass reads the main source again from its first line, with every
// other source closed and forgotten.
TEST_F(IncludeStackTest, RewindKeepsOnlyTheMainSource) {
  ASSERT_TRUE(stack_.OpenMain(Disk(), WriteFile("main.asm", "M1\n")));
  EXPECT_EQ(Read(), "M1");
  stack_.PushExpansion("X", std::make_unique<StoredLines>(std::vector<std::string>{"E1"}),
                       SourceLine{0, 1});
  EXPECT_EQ(Read(), "E1");
  ASSERT_TRUE(stack_.Rewind());
  EXPECT_EQ(stack_.Depth(), 0u);
  EXPECT_EQ(stack_.Sources().size(), 1u);
  EXPECT_EQ(Read(), "M1");
  EXPECT_EQ(last_.where.number, 1u);
}

TEST_F(IncludeStackTest, AFileThatDoesNotOpenIsNotPushed) {
  ASSERT_TRUE(stack_.OpenMain(Disk(), WriteFile("main.asm", "M1\n")));
  EXPECT_FALSE(stack_.PushFile(Disk(), PathOf("missing.asm")));
  EXPECT_EQ(stack_.Depth(), 0u);
  EXPECT_EQ(Read(), "M1");
}

}  // namespace
}  // namespace hd61700
