/*
 * Pins down how one source line is split into a label, fields and a comment. Most tests are tables
 * of Case rows that CheckAll hands to CheckSplit, which expects success and compares the whole
 * Statement. Lines that must fail are checked by error code, and the last test maps parts of a
 * field back to columns of the line.
 */
#include "source/tokenizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hd61700 {
namespace {

// The plain int can be compared with a literal 0 and is printed as a number when a check fails.
int Code(ErrorCode code) {
  return static_cast<int>(code);
}

struct Case {
  std::string line;
  std::optional<std::string> label;
  std::vector<std::string> fields;
  // The defaults let a row without a comment or a parenthesis split end after its fields.
  std::optional<std::string> comment = std::nullopt;
  bool parenSplit = false;
};

// A failed ASSERT leaves only this function, so CheckAll goes on with the next row.
void CheckSplit(const Case& c) {
  SCOPED_TRACE("line \"" + c.line + "\"");
  Statement statement;
  ASSERT_EQ(Code(SplitStatement(c.line, statement)), 0);
  EXPECT_EQ(statement.label, c.label);
  EXPECT_EQ(statement.fields, c.fields);
  EXPECT_EQ(statement.comment, c.comment);
  EXPECT_EQ(statement.parenSplit, c.parenSplit);
}

template <size_t N>
void CheckAll(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    CheckSplit(c);
  }
}

// No label differs from an empty one: ":NOP" yields the label "", while "   NOP" yields none.
const std::nullopt_t kNoLabel = std::nullopt;

TEST(Tokenizer, LabelsFieldsAndComments) {
  const Case cases[] = {
      {"L1: LD $0, $1 ; copy", "L1", {"LD", "$0", ",$1"}, "; copy"},
      {"   NOP", kNoLabel, {"NOP"}},
      {"\tNOP\t$0", kNoLabel, {"NOP", "$0"}},
      {"", kNoLabel, {}},
      {"   ", kNoLabel, {}},
      {";x", kNoLabel, {}, ";x"},
      {"NOP;c", kNoLabel, {"NOP"}, ";c"},
      {"L1:", "L1", {}},
      {"  L1: ;c", "L1", {}, ";c"},
      {":NOP", "", {"NOP"}},
      {"ABCDEFGHIJKLMNOP: NOP", "ABCDEFGHIJKLMNOP", {"NOP"}},
      {"loop:ld $0,1", "loop", {"ld", "$0", ",1"}},
      {"DB (A:B)", kNoLabel, {"DB", "(A:B)"}},
      {"DB ':'", kNoLabel, {"DB", "':'"}},
      {"DB 1 ; 'x", kNoLabel, {"DB", "1"}, "; 'x"},
  };
  CheckAll(cases);
}

// The character that ends the mnemonic is not lost but opens the next field, so "X+1" becomes "X"
// and "+1".
TEST(Tokenizer, MnemonicFieldEndsAtBlankQuoteOrOperatorStart) {
  const Case cases[] = {
      {"LD$0,$1", kNoLabel, {"LD", "$0", ",$1"}},
      {"DB'ABC'", kNoLabel, {"DB", "'ABC'"}},
      {"DB\"A B\"", kNoLabel, {"DB", "\"A B\""}},
      {"LD&H10", kNoLabel, {"LD", "&H10"}},
      {"X+1", kNoLabel, {"X", "+1"}},
      {"X-1", kNoLabel, {"X", "-1"}},
      {"X,1", kNoLabel, {"X", ",1"}},
      {"X(1)", kNoLabel, {"X", "(1)"}},  // no ParenSplit for the mnemonic field
  };
  CheckAll(cases);
}

// Blanks outside quotes vanish, which joins "A B" to "AB". A comma starts a new field and stays as
// its first character, so "1,,2" gives "1", "," and ",2". Quotes, doubled ones too, are kept as
// written.
TEST(Tokenizer, OperandFields) {
  const Case cases[] = {
      {"DB A B", kNoLabel, {"DB", "AB"}},
      {"DB 'a;b' , 'x y'", kNoLabel, {"DB", "'a;b'", ",'x y'"}},
      {"DB 1,,2", kNoLabel, {"DB", "1", ",", ",2"}},
      {"DB ,1", kNoLabel, {"DB", ",1"}},
      {"DB 'It''s'", kNoLabel, {"DB", "'It''s'"}},
      {"DB \"a'b\",'a\"b'", kNoLabel, {"DB", "\"a'b\"", ",'a\"b'"}},
      {"DB 'a,b'", kNoLabel, {"DB", "'a,b'"}},
      {"DB (1,2)", kNoLabel, {"DB", "(1", ",2)"}},  // commas split inside parentheses
  };
  CheckAll(cases);
}

// After an operator the parenthesis stays in its field, as in "1+(2)". Directly after an operand
// such as A it opens a new field and sets parenSplit.
TEST(Tokenizer, ParenthesisSplitsOnlyAfterAnOperand) {
  const Case cases[] = {
      {"LD $0,(IX+$1)", kNoLabel, {"LD", "$0", ",(IX+$1)"}},
      {"DB (1)", kNoLabel, {"DB", "(1)"}},
      {"DB 1+(2)", kNoLabel, {"DB", "1+(2)"}},
      {"DB 1!(2)#(3)|(4)^(5)%(6)=(7)<(8)>(9)",
       kNoLabel,
       {"DB", "1!(2)#(3)|(4)^(5)%(6)=(7)<(8)>(9)"}},
      {"DB $(1)&(2)-(3)*(4)/(5)", kNoLabel, {"DB", "$(1)&(2)-(3)*(4)/(5)"}},
      {"DB '('", kNoLabel, {"DB", "'('"}},
      {"LD A(3)", kNoLabel, {"LD", "A", "(3)"}, std::nullopt, true},
      {"LD $0,A(3)", kNoLabel, {"LD", "$0", ",A", "(3)"}, std::nullopt, true},
      {"DB A((1))", kNoLabel, {"DB", "A", "((1))"}, std::nullopt, true},
  };
  CheckAll(cases);
}

// A run of blanks or tabs after ",JR" or ",jr" shrinks to one blank. Mixed case, a longer word
// such as JRX or a full-width blank does not qualify, and there the blank is dropped.
TEST(Tokenizer, BlankAfterCommaJrIsKept) {
  const Case cases[] = {
      {"JP $0,JR   NEXT", kNoLabel, {"JP", "$0", ",JR NEXT"}},
      {"JP $0,jr\tNEXT", kNoLabel, {"JP", "$0", ",jr NEXT"}},
      {"JP $0,Jr NEXT", kNoLabel, {"JP", "$0", ",JrNEXT"}},
      {"JP $0,JR\x81\x40NEXT", kNoLabel, {"JP", "$0", ",JRNEXT"}},
      {"JP ,JR NEXT", kNoLabel, {"JP", ",JRNEXT"}},  // operand field 1 has no such rule
      {"JP $0,JRX NEXT", kNoLabel, {"JP", "$0", ",JRXNEXT"}},
  };
  CheckAll(cases);
}

// The byte pair 0x81 0x40 acts as a blank outside quotes and is kept inside them. With any other
// second byte, or none, 0x81 stays in the field.
TEST(Tokenizer, FullWidthBlank) {
  const Case cases[] = {
      {"LD\x81\x40$0", kNoLabel, {"LD", "$0"}},
      {"\x81\x40\x81\x40NOP", kNoLabel, {"NOP"}},
      {"DB 1\x81\x40,2", kNoLabel, {"DB", "1", ",2"}},
      {"DB '\x81\x40'", kNoLabel, {"DB", "'\x81\x40'"}},
      {"DB \"a\x81\x40\"", kNoLabel, {"DB", "\"a\x81\x40\""}},
      {"DB \x81\x41", kNoLabel, {"DB", "\x81\x41"}},
      {"DB \x81;x", kNoLabel, {"DB", "\x81;x"}},  // the byte after 0x81 is plain text
      {"DB 1\x81", kNoLabel, {"DB", "1\x81"}},
  };
  CheckAll(cases);
}

TEST(Tokenizer, FieldLimitIgnoresTheRestOfTheLine) {
  std::string ones;
  for (int i = 0; i < 126; ++i) {
    ones += ",1";
  }
  // "DB", "1" and 126 times ",1" make 128 fields, which the assertion ties to kMaxFields. Whatever
  // follows is not examined: an open quote raises no error and ";c" is not reported as a comment.
  std::vector<std::string> fields = {"DB", "1"};
  fields.insert(fields.end(), 126, ",1");
  ASSERT_EQ(fields.size(), kMaxFields);

  const Case cases[] = {
      {"DB 1" + ones, kNoLabel, fields},
      {"DB 1" + ones + ",2", kNoLabel, fields},
      {"DB 1" + ones + ",2,3;c", kNoLabel, fields},
      {"DB 1" + ones + ",'x", kNoLabel, fields},
  };
  CheckAll(cases);

  // The closing parenthesis lies beyond the last field and is not seen, so the one opened in "(1"
  // still counts as unclosed.
  Statement statement;
  EXPECT_EQ(Code(SplitStatement("DB (1" + ones + ",2)", statement)),
            Code(ErrorCode::IllegalQuoteOrParen));
}

TEST(Tokenizer, Errors) {
  // The first label has 17 characters, one more than the longest accepted above. In "L1 : NOP" the
  // blank ends the first field, so the colon lands among the operands. ")(" fails although its
  // parentheses are equal in number.
  const struct {
    std::string line;
    ErrorCode code;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQ: NOP", ErrorCode::LabelTooLong},
      {"A: B: NOP", ErrorCode::LabelTypeMismatch},
      {"NOP X:Y", ErrorCode::IllegalOperand},
      {"L1 : NOP", ErrorCode::IllegalOperand},
      {"DB (1", ErrorCode::IllegalQuoteOrParen},
      {"DB 'abc", ErrorCode::IllegalQuoteOrParen},
      {"DB \"abc", ErrorCode::IllegalQuoteOrParen},
      {"DB 1)", ErrorCode::IllegalQuoteOrParen},
      {"DB )(", ErrorCode::IllegalQuoteOrParen},
      {"DB ((1)", ErrorCode::IllegalQuoteOrParen},
      {"DB " + std::string(256, 'A'), ErrorCode::OperandTooLong},
      {std::string(256, 'A'), ErrorCode::OperandTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    Statement statement;
    EXPECT_EQ(Code(SplitStatement(c.line, statement)), Code(c.code));
  }
}

// The longest field that fits, for an operand and for a mnemonic alike; the error table holds the
// same two lines with 256 characters.
TEST(Tokenizer, FieldOf255CharactersFits) {
  const std::string operand(255, 'A');
  CheckSplit({"DB " + operand, kNoLabel, {"DB", operand}});
  CheckSplit({std::string(255, 'N'), kNoLabel, {std::string(255, 'N')}});
}

// The error report lists the line as far as it was read: the field stops at
// its 256th character, wherever a run of ordinary characters would go on.
TEST(Tokenizer, OverlongFieldIsKeptUpToTheLimit) {
  // The fields are filled in even though the call fails. The limit counts the whole field: "X"
  // plus 255 letters, or "1+" plus 254, make 256.
  const struct {
    std::string line;
    std::vector<std::string> fields;
  } cases[] = {
      {"DB " + std::string(300, 'A'), {"DB", std::string(256, 'A')}},
      {"DB X" + std::string(299, 'B') + ",1", {"DB", "X" + std::string(255, 'B')}},
      {"DB 1+" + std::string(260, 'C'), {"DB", "1+" + std::string(254, 'C')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 8));
    Statement statement;
    EXPECT_EQ(Code(SplitStatement(c.line, statement)), Code(ErrorCode::OperandTooLong));
    EXPECT_EQ(statement.fields, c.fields);
  }
}

// "DB 1, FOO + BAR ,2": the field ",FOO+BAR" begins at the comma, column
// 5; FOO takes columns 7 to 9 and BAR 13 to 15 of the line.
TEST(Tokenizer, ColumnsOfAPartCountTheDroppedBlanksBackIn) {
  Statement statement;
  ASSERT_EQ(Code(SplitStatement("DB 1, FOO + BAR ,2", statement)), Code(ErrorCode::Ok));
  ASSERT_EQ(statement.fields.size(), 4u);
  const std::string_view field = statement.fields[2];
  ASSERT_EQ(field, ",FOO+BAR");
  // Columns count from 1 and the end column is one past the last character. Offset 1 with size 7
  // is "FOO+BAR": it starts at 7 and ends at 16, though only seven characters remain of the nine
  // columns.
  const struct {
    size_t offset;
    size_t size;
    uint32_t column;
    uint32_t endColumn;
  } cases[] = {{0, 1, 5, 6}, {1, 3, 7, 10}, {1, 7, 7, 16}, {5, 3, 13, 16}};
  for (const auto& c : cases) {
    const std::string_view part = field.substr(c.offset, c.size);
    EXPECT_EQ(ColumnOf(statement, part), c.column) << part;
    EXPECT_EQ(EndColumnOf(statement, part), c.endColumn) << part;
  }
  // A part is found by where it lies in memory, not by its text, so an equal string stored
  // elsewhere gives 0. An empty part gives 0 as well.
  const std::string elsewhere = "FOO";
  EXPECT_EQ(EndColumnOf(statement, elsewhere), 0u);
  EXPECT_EQ(EndColumnOf(statement, field.substr(1, 0)), 0u);
}

}  // namespace
}  // namespace hd61700
