/*
 * Runs two text helpers over tables of inputs and expected results: upper-casing of ASCII letters
 * and swapping the extension of a path. Each row has its own trace, so a failure names its input
 * and the later rows still run.
 */
#include "common/text_util.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

TEST(CopyUpper, OnlyLettersAToZChange) {
  // The explicit length 3 keeps the zero byte inside the text. A text of 256 characters is
  // converted whole, while 257 give an empty result.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"ld", "LD"},
      {"Ld $0,&hff", "LD $0,&HFF"},
      {"`az{", "`AZ{"},  // the neighbours of a and z stay
      {"@AZ[09_", "@AZ[09_"},
      {"\xE0\xE9\xFF\x81\x40", "\xE0\xE9\xFF\x81\x40"},
      {std::string("a\0b", 3), std::string("A\0B", 3)},
      {std::string(256, 'q'), std::string(256, 'Q')},
      {std::string(257, 'q'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(CopyUpper(c.text), c.expected);
  }
}

TEST(ReplaceExtension, LastDotOfTheFileName) {
  // A dot counts only after the last slash or backslash, so dir.x/prog gains .lst and keeps its
  // directory.
  const struct {
    const char* name;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"prog.asm", ".lst", "prog.lst"},
      {"prog", ".bas", "prog.bas"},
      {"prog.", ".roc", "prog.roc"},
      {"a.b.c", ".ql", "a.b.ql"},
      {".asm", ".pas", ".pas"},
      {"dir.x/prog", ".lst", "dir.x/prog.lst"},
      {"dir.x\\prog", ".lst", "dir.x\\prog.lst"},
      {"v1.2/prog.asm", ".bas", "v1.2/prog.bas"},
      {"./prog", ".lst", "./prog.lst"},
      {"../prog", ".lst", "../prog.lst"},
      {"a.b/c.d\\e", ".roc", "a.b/c.d\\e.roc"},
      {"sub/.asm", ".lst", "sub/.lst"},
      {"PROG.BAS", ".EXE", "PROG.EXE"},
      {"", ".lst", ".lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceExtension(c.name, c.extension), c.expected);
  }
}

}  // namespace
}  // namespace hd61700
