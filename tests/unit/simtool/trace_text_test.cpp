#include "simtool/trace_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hd61700::sim {
namespace {

// A short register stands inside an index or a pointer as well; each shows
// the register its SX, SY or SZ held before the instruction ran.
TEST(TraceLine, ShortRegistersShowTheRegisterTheyReached) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 3> sir;
    const char* line;
  };
  const Case cases[] = {
      {{0x3C, 0x25}, {31, 7, 0}, "7000  3C 25           AD (IX+$SY(=$7)),$5\n"},
      {{0x10, 0x02}, {31, 30, 0}, "7000  10 02           ST $2,($SX(=$31))\n"},
      {{0x08, 0x62, 0x05}, {1, 2, 3}, "7000  08 62 05        AD $2,$5\n"},
  };
  for (const Case& c : cases) {
    auto state = std::make_unique<MachineState>();
    state->pc = 0x7000;
    state->sir = c.sir;
    std::copy(c.bytes.begin(), c.bytes.end(), state->memory.begin() + 0x7000);
    EXPECT_EQ(FormatTraceLine(*state, *state, Changes{}, Labels{}), c.line);
  }
}

// Each changed flag by name, in its positive sense: Z, LZ and UZ are stored
// inverted, C, SW and APO are not.
TEST(TraceLine, NamesEachFlagThatChanged) {
  struct Case {
    uint8_t before;
    uint8_t after;
    const char* changes;
  };
  const Case cases[] = {
      {0x08, 0xF8, "F=F8 Z:1\u21920 C:0\u21921 LZ:1\u21920 UZ:1\u21920"},
      {0xE8, 0xA8, "F=A8 C:1\u21920"},
      {0x08, 0x04, "F=04 SW:1\u21920 APO:0\u21921"},
      {0x08, 0x08, ""},
  };
  for (const Case& c : cases) {
    auto before = std::make_unique<MachineState>();
    auto after = std::make_unique<MachineState>();
    before->f = c.before;
    after->f = c.after;
    EXPECT_EQ(DescribeChanges(*before, *after), c.changes);
  }
}

}  // namespace
}  // namespace hd61700::sim
