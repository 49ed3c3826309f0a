/*
 * Checks small text helpers, each with a table of inputs and expected results. CopyUpper,
 * ReplaceExtension and ShowControls return their result, while the appenders extend a string the
 * caller passes in. The cases sit mostly at the edges: empty text, exact widths, the longest
 * accepted input.
 */
#include "common/text_util.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

TEST(CopyUpper, OnlyLettersAToZChange) {
  // The limit is 256 characters: a text of 257 gives an empty result, not a shortened one. Bytes
  // from 80 hex up stay as they are, and a NUL does not end the text, which is why that case gives
  // its length.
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

// A dot counts only behind the last "/" or "\": in "dir.x/prog" it belongs to the folder, so
// ".lst" is added. A final dot is replaced, not doubled, and ".asm" is all extension, which leaves
// just the new one.
TEST(ReplaceExtension, LastDotOfTheFileName) {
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

// Each appender adds to the text already there ("@" below); the widths are
// minimums, as in printf's "%0NX", "%0Nu" and "%-Ns".
TEST(AppendHex, UpperCaseDigitsZeroFilledToTheWidth) {
  // High digits are not cut: 1FFFF at width 4 keeps all five.
  const struct {
    uint32_t value;
    size_t digits;
    const char* expected;
  } cases[] = {
      {0, 1, "@0"},
      {0, 2, "@00"},
      {0xAB, 2, "@AB"},
      {0x7, 4, "@0007"},
      {0xC0DE, 1, "@C0DE"},
      {0x1FFFF, 4, "@1FFFF"},
      {0xFFFFFFFF, 4, "@FFFFFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string text = "@";
    AppendHex(text, c.value, c.digits);
    EXPECT_EQ(text, c.expected);
  }
}

// 12 at width 5 gets three zeros, while 123456 keeps its six digits; the largest 32-bit value
// needs ten.
TEST(AppendDecimal, DigitsZeroFilledToTheWidth) {
  const struct {
    uint32_t value;
    size_t digits;
    const char* expected;
  } cases[] = {
      {0, 1, "@0"},           {1001, 1, "@1001"}, {12, 5, "@00012"},
      {123456, 5, "@123456"}, {9, 3, "@009"},     {0xFFFFFFFF, 1, "@4294967295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string text = "@";
    AppendDecimal(text, c.value, c.digits);
    EXPECT_EQ(text, c.expected);
  }
}

// "LOOP" gets four blanks to reach 8. A field that fills the width gets none, so text appended
// next would touch it, and a longer one pushes that text to the right.
TEST(AppendPadded, BlanksUpToTheWidthAndLongerFieldsWhole) {
  const struct {
    const char* field;
    size_t width;
    const char* expected;
  } cases[] = {
      {"LOOP", 8, "@LOOP    "},
      {"ABCDEFGH", 8, "@ABCDEFGH"},
      {"ABCDEFGHIJ", 8, "@ABCDEFGHIJ"},
      {"", 3, "@   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string text = "@";
    AppendPadded(text, c.field, c.width);
    EXPECT_EQ(text, c.expected);
  }
}

// Bytes below 20 hex and 7F become "\x" and two upper case digits, so a tab shows as "\x09".
// Higher bytes pass through, which keeps UTF-8 letters whole.
TEST(ShowControls, ControlCharactersAsEscapesOtherBytesKept) {
  using namespace std::string_literals;
  // The s suffix on the NUL case keeps the text behind the NUL; a plain literal would end there
  // when converted to a string.
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"case %s%n", "case %s%n"},
      {"nul\0here"s, "nul\\x00here"},
      {"tab\tcr\rlf\ndel\x7F", "tab\\x09cr\\x0Dlf\\x0Adel\\x7F"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowControls(c.text), c.expected);
  }
}

}  // namespace
}  // namespace hd61700
