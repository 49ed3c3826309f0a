#include "simtool/state_file.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700::sim {
namespace {

TEST(StateFile, MembersSetTheirRegistersAndMemoryIsMarkedLoaded) {
  const StateRead read = ReadStateFile(
      "{\"pc\": 28672, \"sx\": 5, \"ix\": 65535, \"f\": 200, \"tm\": 59,\n"
      " \"r\": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,"
      "30,31,255],\n"
      " \"memory\": [{\"bytes\": \"0aFf\", \"address\": 65534}]}",
      MachineState());
  ASSERT_TRUE(read.state) << read.error;
  const MachineState& state = *read.state;
  EXPECT_EQ(state.pc, 0x7000);
  EXPECT_EQ(state.sir[SpecificIndex::X], 5);
  EXPECT_EQ(state.sir[SpecificIndex::Y], 30);  // untouched members keep their start values
  EXPECT_EQ(state.ix, 0xFFFF);
  EXPECT_EQ(state.f, 200);
  EXPECT_EQ(state.tm, 59);
  EXPECT_EQ(state.r[0], 1);
  EXPECT_EQ(state.r[31], 255);
  EXPECT_EQ(state.memory[0xFFFE], 0x0A);
  EXPECT_EQ(state.memory[0xFFFF], 0xFF);
  EXPECT_TRUE(state.loaded[0xFFFE] && state.loaded[0xFFFF]);
  EXPECT_FALSE(state.loaded[0xFFFD]);
}

TEST(StateFile, AWrittenStateReadsBackTheSame) {
  MachineState state;
  state.pc = 0x1234;
  state.sir = {1, 2, 3};
  state.ky = 0xF0FF;
  state.ie = 0x80;
  state.f = 0xF8;
  for (size_t i = 0; i < state.r.size(); ++i) {
    state.r[i] = static_cast<uint8_t>(i * 7);
  }
  state.memory[0x8000] = 0xAB;
  state.memory[0x8001] = 0xCD;
  const MemoryRange ranges[] = {{0x8000, 0x8001}};
  const std::string text = FormatStateFile(state, ranges, {12, 34, "break"});
  EXPECT_NE(text.find("\"memory\": [\n    {\"address\": 32768, \"bytes\": \"ABCD\"}\n  ],"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"steps\": 12,\n  \"cycles\": 34,\n  \"stop\": \"break\"\n}"),
            std::string::npos)
      << text;
  const StateRead read = ReadStateFile(text, MachineState());
  ASSERT_TRUE(read.state) << read.error;
  EXPECT_EQ(read.state->pc, 0x1234);
  EXPECT_EQ(read.state->sir, state.sir);
  EXPECT_EQ(read.state->ky, 0xF0FF);
  EXPECT_EQ(read.state->f, 0xF8);
  EXPECT_EQ(read.state->r, state.r);
  EXPECT_EQ(read.state->memory[0x8001], 0xCD);
}

struct RefusedCase {
  const char* text;
  size_t line;
  const char* error;
};

TEST(StateFile, RefusalsNameTheLineAndTheReason) {
  const RefusedCase cases[] = {
      {"[1]", 1, "the state must be one JSON object"},
      {"{\n\"pc\": 65536}", 2, "\"pc\" must be a whole number from 0 to 65535"},
      {"{\"sx\": 32}", 1, "\"sx\" must be a whole number from 0 to 31"},
      {"{\"pe\": 256}", 1, "\"pe\" must be a whole number from 0 to 255"},
      {"{\"ix\": -1}", 1, "\"ix\" must be a whole number from 0 to 65535"},
      {"{\"ix\": 1.5}", 1, "\"ix\" must be a whole number from 0 to 65535"},
      {"{\"ix\": \"12\"}", 1, "\"ix\" must be a whole number from 0 to 65535"},
      {"{\"r\": [1, 2]}", 1, "\"r\" must be an array of 32 numbers, $0 first"},
      {"{\"PC\": 1}", 1, "unknown member \"PC\""},
      {"{\"pc\": 1,\n \"pc\": 2}", 2, "member \"pc\" given twice"},
      {"{\"memory\": [{\"address\": 65535, \"bytes\": \"0102\"}]}", 1,
       "2 bytes at &HFFFF run past &HFFFF"},
      {"{\"memory\": [{\"address\": 0, \"bytes\": \"123\"}]}", 1,
       "\"bytes\" must be a string of hexadecimal digit pairs"},
      {"{\"memory\": [{\"address\": 0}]}", 1,
       "a \"memory\" item needs both \"address\" and \"bytes\""},
      {"{\"memory\": {}}", 1, "\"memory\" must be an array of objects"},
      // The line of the value itself: a number ended by a line feed, an
      // item of a later line, a string ending its line.
      {"{\"pc\": 1,\n\"ix\": 65536\n}", 2, "\"ix\" must be a whole number from 0 to 65535"},
      {"{\"r\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,\n"
       " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5]}",
       2, "\"r\" item 31 ($31) must be a whole number from 0 to 255"},
      {"{\"memory\": [\n {\"address\": 0,\n  \"bytes\": \"1\"\n }]}", 3,
       "\"bytes\" must be a string of hexadecimal digit pairs"},
  };
  for (const RefusedCase& refused : cases) {
    const StateRead read = ReadStateFile(refused.text, MachineState());
    EXPECT_FALSE(read.state) << refused.text;
    EXPECT_EQ(read.errorLine, refused.line) << refused.text;
    EXPECT_EQ(read.error, refused.error) << refused.text;
  }
}

// Syntax errors get nlohmann json's description of what it found and
// what it expected; the line is the reader's own.
TEST(StateFile, SyntaxErrorsNameTheirLine) {
  const RefusedCase cases[] = {
      {"", 1, "unexpected end of input"},
      {"{\"pc\": 1}\n{", 2, "unexpected '{'; expected end of input"},
      {"{\n\"pc\": 01}", 2, "unexpected number literal; expected '}'"},
      {"{\"pc\": 1,\n}", 2, "unexpected '}'; expected string literal"},
      {"{\"a\u0001\": 1}", 1, "control character U+0001"},
      // A string left open is refused at the line feed that ends its line.
      {"{\n\"pc: 1,\n\"ix\": 2}", 2, "control character U+000A"},
      {"{\"pc\": 1E400}", 1, "number overflow"},
      {"{\"pc\"\n\n 1}", 3, "unexpected number literal; expected ':'"},
      // The end of a text whose last line is ended is on the line after it.
      {"{\n\"pc\": 1,\n", 3, "unexpected end of input"},
  };
  for (const RefusedCase& refused : cases) {
    const StateRead read = ReadStateFile(refused.text, MachineState());
    EXPECT_FALSE(read.state) << refused.text;
    EXPECT_EQ(read.errorLine, refused.line) << refused.text;
    EXPECT_NE(read.error.find(refused.error), std::string::npos) << read.error;
  }
}

TEST(StateFile, NestingBeyondTheLimitIsRefusedNotRecursedInto) {
  const std::string deep(100000, '[');
  const StateRead read = ReadStateFile(deep, MachineState());
  EXPECT_FALSE(read.state);
  EXPECT_EQ(read.error, "values nested more than 64 deep");
}

TEST(StateFile, OutputOnlyMembersAreAcceptedOnInput) {
  const StateRead read =
      ReadStateFile("{\"steps\": 5, \"cycles\": 30, \"stop\": \"returned\"}", MachineState());
  EXPECT_TRUE(read.state) << read.error;
}

}  // namespace
}  // namespace hd61700::sim
