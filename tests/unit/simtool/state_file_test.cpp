/*
 * ReadStateFile lays the members of a JSON text over a start state, and FormatStateFile writes
 * such a text from a state, a list of memory ranges and the figures of a run. The tests read a
 * text directly, write one and read it back, resolve names inside strings and collect refusals. A
 * refused text leaves state empty and sets error and errorLine, so the tests assert state before
 * they dereference it.
 */
#include "simtool/state_file.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700::sim {
namespace {

TEST(StateFile, MembersSetTheirRegistersAndMemoryIsMarkedLoaded) {
  // The memory item puts bytes before address and mixes the case of its digits, and both are
  // accepted. Its two bytes at 65534 fill &HFFFE and &HFFFF, the last addresses there are.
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
  // Just the bytes given in the text are marked; &HFFFD, right below them, shows that the mark
  // does not spread.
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
    // The largest value is 31 * 7 = 217, so every register gets a different value that fits a
    // byte, and a register read back into the wrong place would show.
    state.r[i] = static_cast<uint8_t>(i * 7);
  }
  state.memory[0x8000] = 0xAB;
  state.memory[0x8001] = 0xCD;
  // Both ends belong to the range: &H8000 to &H8001 is two bytes, written as the four digits ABCD.
  const MemoryRange ranges[] = {{0x8000, 0x8001}};
  // The last argument holds, in order, the steps, the cycles, the reason for the stop and the
  // return address, as the text checked below shows. Numbers are written in decimal, so &HFFFF
  // appears as 65535.
  const std::string text = FormatStateFile(state, ranges, {12, 34, "break", 0xFFFF});
  EXPECT_NE(text.find("\"memory\": [\n    {\"address\": 32768, \"bytes\": \"ABCD\"}\n  ],"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"return\": 65535,\n  \"steps\": 12,\n  \"cycles\": 34,\n  \"stop\": "
                      "\"break\"\n}"),
            std::string::npos)
      << text;
  // Reading starts from a fresh state, so values that agree with the written ones must have come
  // through the text.
  const StateRead read = ReadStateFile(text, MachineState());
  ASSERT_TRUE(read.state) << read.error;
  EXPECT_EQ(read.returnAddress, 0xFFFF);
  EXPECT_EQ(read.state->pc, 0x1234);
  EXPECT_EQ(read.state->sir, state.sir);
  EXPECT_EQ(read.state->ky, 0xF0FF);
  EXPECT_EQ(read.state->f, 0xF8);
  EXPECT_EQ(read.state->r, state.r);
  EXPECT_EQ(read.state->memory[0x8001], 0xCD);
}

// A register or an address may be an expression over the program's names.
TEST(StateFile, StringsHoldExpressions) {
  // The symbols are moved into the ValueReader, so they must all be inserted before the read and
  // the list is not used after it.
  SymbolList symbols;
  ASSERT_EQ(symbols.InsertSymbol("MAIN", 0x7000, SymbolType::Address), ErrorCode::Ok);
  const StateRead read = ReadStateFile(
      "{\"pc\": \"MAIN+2\", \"ix\": \"12\", \"sx\": 5,\n"
      " \"memory\": [{\"address\": \"&H8000\", \"bytes\": \"AB\"}]}",
      MachineState(), ValueReader(std::move(symbols)));
  ASSERT_TRUE(read.state) << read.error;
  EXPECT_EQ(read.state->pc, 0x7002);
  EXPECT_EQ(read.state->ix, 12);  // decimal, as everywhere
  EXPECT_EQ(read.state->memory[0x8000], 0xAB);
  // The value of pc alone could not tell whether the text set it, since a start state may hold the
  // same number.
  EXPECT_TRUE(read.setsPc);
}

struct RefusedCase {
  const char* text;
  size_t line;
  const char* error;
};

TEST(StateFile, RefusalsNameTheLineAndTheReason) {
  const RefusedCase cases[] = {
      {"", 1, "the JSON text ends where a value is expected"},
      {"[1]", 1, "the state must be one JSON object"},
      {"{\n\"pc\": 65536}", 2, "\"pc\" must be a whole number from 0 to 65535"},
      {"{\"sx\": 32}", 1, "\"sx\" must be a whole number from 0 to 31"},
      {"{\"pe\": 256}", 1, "\"pe\" must be a whole number from 0 to 255"},
      {"{\"ix\": -1}", 1, "\"ix\" must be a whole number from 0 to 65535"},
      {"{\"ix\": 1.5}", 1, "\"ix\" must be a whole number from 0 to 65535"},
      {"{\"return\": 65536}", 1, "\"return\" must be a whole number from 0 to 65535"},
      {"{\"return\": \"NOWHERE\"}", 1, "\"return\": undefined name \"NOWHERE\""},
      {"{\"ix\": \"NOWHERE\"}", 1, "\"ix\": undefined name \"NOWHERE\""},
      {"{\"sx\": \"&H20\"}", 1, "\"sx\" must be a whole number from 0 to 31"},
      {"{\"memory\": [{\"address\": \"1+\", \"bytes\": \"01\"}]}", 1,
       "\"address\": \"1+\" is no expression"},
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
      {"{\"pc\": 1}\n{", 2, "text after the JSON value"},
      {"{\"pc\": 01}", 1, "a number with a leading zero"},
      {"{\"pc\": 1,}", 1, "a member name in double quotes expected"},
      {"{\"a\u0001\": 1}", 1, "a control character inside a string"},
      {"{\"pc\" 1}", 1, "':' expected after the member name"},
  };
  for (const RefusedCase& refused : cases) {
    const StateRead read = ReadStateFile(refused.text, MachineState());
    EXPECT_FALSE(read.state) << refused.text;
    EXPECT_EQ(read.errorLine, refused.line) << refused.text;
    EXPECT_EQ(read.error, refused.error) << refused.text;
  }
}

TEST(StateFile, NestingBeyondTheLimitIsRefusedNotRecursedInto) {
  // A parser that recursed once for each bracket could exhaust the stack here. The brackets are
  // never closed either, so the depth must be refused before the end of the text is reached.
  const std::string deep(100000, '[');
  const StateRead read = ReadStateFile(deep, MachineState());
  EXPECT_FALSE(read.state);
  EXPECT_EQ(read.error, "values nested more than 64 deep");
}

TEST(StateFile, OutputOnlyMembersAreAcceptedOnInput) {
  // Unknown members are refused, so these three have to be known by name; otherwise a file written
  // by FormatStateFile could not be read back.
  const StateRead read =
      ReadStateFile("{\"steps\": 5, \"cycles\": 30, \"stop\": \"returned\"}", MachineState());
  EXPECT_TRUE(read.state) << read.error;
}

}  // namespace
}  // namespace hd61700::sim
