/*
 * ReadTestFile turns the text of a test file into cases, warnings and, on failure, an error with
 * its line. A case line opens a case, and the statements after it fill that case until the next
 * one. Read supplies what the parser needs to resolve values: the symbols of SomeLabels and a map
 * of the loaded addresses. The tests check the parsed fields, the warnings about addresses that
 * look like hexadecimal without its prefix, and the refusals.
 */
#include "simtool/test_file.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>

namespace hd61700::sim {
namespace {

// The checks are EXPECT and not ASSERT because an ASSERT returns without a value, which a function
// returning Labels does not allow. ADD.loop is the full name of the local label .loop under ADD.
Labels SomeLabels() {
  SymbolList symbols;
  EXPECT_EQ(symbols.InsertSymbol("ADD", 0x7000, SymbolType::Address), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("ROM", 0x0ABC, SymbolType::Constant), ErrorCode::Ok);
  EXPECT_EQ(symbols.InsertSymbol("ADD.loop", 0x7005, SymbolType::Address), ErrorCode::Ok);
  return {ValueReader(std::move(symbols)), {}};
}

// A test file over a program named by SomeLabels whose bytes lie at
// &H7000-&H70FF.
TestFileRead Read(std::string_view text) {
  // Both objects are built on the first call and shared by all later ones; being const, they
  // cannot carry a change from one test into another.
  static const Labels labels = SomeLabels();
  // The lambda runs once, which lets the bitset be filled in a loop and still be const. The bound
  // &H7100 is excluded, so the last loaded address is &H70FF.
  static const std::bitset<kMemorySize> loaded = [] {
    std::bitset<kMemorySize> bits;
    for (size_t address = 0x7000; address < 0x7100; ++address) {
      bits[address] = true;
    }
    return bits;
  }();
  return ReadTestFile(text, UserValues(labels, loaded));
}

TEST(TestFile, StatementsFillTheirCase) {
  const TestFileRead read = Read(
      "# comment\n"
      "case first one\n"
      "call ADD\n"
      "set $1=&H41 ix=ADD F=8\n"
      "poke &H8000=0102 0x9000=ff\n"
      "stub ROM:$0=1,IY=&H1234\n"
      "port 128\n"
      "key &HF0FF\n"
      "steps 1000\n"
      "expect $1=&H42 Z=0 c=1 LZ=1 UZ=0\n"
      "expect-memory &H8000=0203\n"
      "max-cycles 40\n"
      "max-steps 3\n"
      "\n"
      "  case second\r\n"
      "expect SS=0\n");
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.cases.size(), 2u);
  const TestCase& first = read.cases[0];
  EXPECT_EQ(first.name, "first one");
  EXPECT_EQ(first.line, 2u);
  EXPECT_EQ(first.routine, 0x7000);
  EXPECT_EQ(first.callLine, 3u);
  ASSERT_EQ(first.settings.size(), 3u);
  EXPECT_EQ(first.settings[1].name.kind, RegisterName::Ix);
  EXPECT_EQ(first.settings[1].value, 0x7000);
  ASSERT_EQ(first.pokes.size(), 2u);
  EXPECT_EQ(first.pokes[1].address, 0x9000);
  EXPECT_EQ(first.pokes[1].bytes, std::vector<uint8_t>{0xFF});
  ASSERT_EQ(first.stubs.size(), 1u);
  EXPECT_EQ(first.stubs[0].address, 0x0ABC);
  // The comma separates the settings of one stub, so $0=1,IY=&H1234 gives two.
  EXPECT_EQ(first.stubs[0].settings.size(), 2u);
  EXPECT_EQ(first.port, 128);
  EXPECT_EQ(first.key, 0xF0FF);
  EXPECT_EQ(first.stepLimit, 1000u);
  // All kinds of expectation share one list in the order written: the five items of the expect
  // line take 0 to 4, expect-memory 5, max-cycles 6 and max-steps 7.
  ASSERT_EQ(first.expectations.size(), 8u);
  EXPECT_EQ(first.expectations[0].kind, Expectation::Register);
  EXPECT_EQ(first.expectations[0].value, 0x42);
  EXPECT_EQ(first.expectations[2].kind, Expectation::Flag);
  EXPECT_EQ(first.expectations[2].flagMask, FlagBit::Carry);
  EXPECT_TRUE(first.expectations[2].flagSet);
  EXPECT_EQ(first.expectations[5].kind, Expectation::Memory);
  EXPECT_EQ(first.expectations[5].line, 11u);
  EXPECT_EQ(first.expectations[7].bound, 3u);
  // The indent before the case line and the CR at its end are not part of the name.
  EXPECT_EQ(read.cases[1].name, "second");
  // Without a call statement the routine stays empty, which differs from a routine at address 0.
  EXPECT_FALSE(read.cases[1].routine);
}

TEST(TestFile, AddressesAreExpressionsAndAListingAddressIsWarnedOf) {
  // A warning needs a decimal address outside the loaded bytes whose digits, read as hexadecimal,
  // fall inside them. 7010 is &H1B62 and &H7010 is loaded, so it is warned of; &H7020 already has
  // its prefix.
  const TestFileRead read = Read(
      "case a\n"
      "call ADD+3\n"
      "set IX=ADD+2 $1='A'\n"
      "poke 7010=01 &H7020=02 100=03\n"
      "expect IX=.loop\n"
      "set PC=7020 IX=7020\n");
  ASSERT_EQ(read.error, "");
  const TestCase& only = read.cases.at(0);
  // The call lands three bytes past ADD, yet ADD still gives the scope in which .loop is looked up
  // further down.
  EXPECT_EQ(only.routine, 0x7003);
  ASSERT_EQ(only.settings.size(), 4u);
  EXPECT_EQ(only.settings[0].value, 0x7002);
  EXPECT_EQ(only.settings[1].value, 0x41);
  ASSERT_EQ(only.pokes.size(), 3u);
  EXPECT_EQ(only.pokes[0].address, 7010);  // decimal, as in the source
  EXPECT_EQ(only.pokes[2].address, 100);   // &H100 is not loaded either: no warning
  ASSERT_EQ(only.expectations.size(), 1u);
  EXPECT_EQ(only.expectations[0].value, 0x7005);  // ADD.loop: the called routine's
  // PC holds an address, IX a value that need not be one.
  ASSERT_EQ(read.warnings.size(), 2u);
  EXPECT_EQ(read.warnings[0].line, 4u);
  EXPECT_EQ(read.warnings[0].text,
            "7010 is decimal (&H1B62), outside what is loaded; &H7010 is inside it");
  EXPECT_EQ(read.warnings[1].line, 6u);
  EXPECT_EQ(read.warnings[1].text,
            "7020 is decimal (&H1B6C), outside what is loaded; &H7020 is inside it");
}

struct RefusedCase {
  const char* text;
  size_t line;
  const char* error;
};

TEST(TestFile, RefusalsNameTheLineAndTheReason) {
  const RefusedCase cases[] = {
      {"call ADD\n", 1, "\"call\" before the first \"case\""},
      {"case a\nexpct $1=2\n", 2, "unknown statement \"expct\""},
      {"case a\ncall NOWHERE\n", 2, "\"call\": undefined name \"NOWHERE\""},
      {"case a\ncall ADD+\n", 2, "\"call\": \"ADD+\" is no expression"},
      {"case a\nset IX=ADD/0\n", 2,
       "IX: \"ADD/0\" cannot be calculated (a division by zero, or an operand right before "
       "\"(\")"},
      {"case a\nset Q=1\n", 2, "unknown register \"Q\""},
      {"case a\nset $32=1\n", 2, "unknown register \"$32\""},
      {"case a\nset SX=32\n", 2, "SX needs a value from 0 to 31, not \"32\""},
      {"case a\nexpect $0=256\n", 2, "$0 needs a value from 0 to 255, not \"256\""},
      {"case a\nset $0\n", 2, "\"$0\" is no NAME=VALUE"},
      {"case a\nset\n", 2, "\"set\" needs at least one item"},
      {"case a\nexpect Z=2\n", 2, "the flag Z is expected as 0 or 1"},
      {"case a\npoke &HFFFF=0102\n", 2, "\"&HFFFF=0102\" runs past &HFFFF"},
      {"case a\npoke &H8000=1\n", 2, "\"&H8000=1\": \"1\" is no run of hexadecimal digit pairs"},
      {"case a\npoke FFFF=0000\n", 2,
       "\"FFFF=0000\": undefined name \"FFFF\" (hexadecimal is written &HFFFF)"},
      {"case a\npoke 8000\n", 2, "\"8000\" is no ADDR=HEX"},
      // Lines end at LF, CR LF or a CR alone.
      {"case a\rcall ADD\rexpct $1=2\r", 3, "unknown statement \"expct\""},
      {"case a\r\n\r\nexpct $1=2\r\n", 3, "unknown statement \"expct\""},
      {"case a\n\r\nexpct $1=2", 3, "unknown statement \"expct\""},
      {"case a\nstub NOWHERE\n", 2, "a stub's address: undefined name \"NOWHERE\""},
      {"case a\nport ROM\n", 2, "\"port\" needs a value from 0 to 255"},
      {"case a\nkey &H10000\n", 2, "\"key\": \"&H10000\" holds a number over 65535"},
      {"case a\nstub ROM:\n", 2, "\"\" is no NAME=VALUE"},
      {"case a\nport 256\n", 2, "\"port\" needs a value from 0 to 255"},
      {"case a\nsteps many\n", 2, "\"steps\" needs a count in decimal"},
      {"case a\nmax-cycles -1\n", 2, "\"max-cycles\" needs a count in decimal"},
  };
  // EXPECT lets the loop go on after a mismatch, and the printed text tells which entry failed.
  for (const RefusedCase& refused : cases) {
    const TestFileRead read = Read(refused.text);
    EXPECT_EQ(read.errorLine, refused.line) << refused.text;
    EXPECT_EQ(read.error, refused.error) << refused.text;
  }
}

}  // namespace
}  // namespace hd61700::sim
