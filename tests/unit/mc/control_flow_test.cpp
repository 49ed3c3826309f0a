#include "mc/control_flow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hd61700 {
namespace {

struct FlowCase {
  uint8_t opcode;
  uint8_t secondByteTemplate;
  const char* form;  // the entry as the table writes it, for the failure message
  ControlFlow flow;
};

// The path through each kind of jump, call and return: a condition lets
// the next instruction run; the optional jump after an operation is taken
// whatever the flags say.
const FlowCase kFlowCases[] = {
    {0x08, 0x60, "AD $d,$s", ControlFlow::FallsThrough},
    {0x08, 0xE0, "AD $d,$s,JR r", ControlFlow::Jumps},
    {0xF8, 0x00, "NOP", ControlFlow::FallsThrough},
    {0x37, 0x00, "JP nn", ControlFlow::Jumps},
    {0x30, 0x00, "JP Z,nn", ControlFlow::MayJump},
    {0xB7, 0x00, "JR r", ControlFlow::Jumps},
    {0xB5, 0x00, "JR C,r", ControlFlow::MayJump},
    {0xDE, 0x00, "JP $r", ControlFlow::Jumps},
    {0xDF, 0x00, "JP ($r)", ControlFlow::Jumps},
    {0x77, 0x00, "CAL nn", ControlFlow::Calls},
    {0x74, 0x00, "CAL NZ,nn", ControlFlow::Calls},
    {0xFF, 0x00, "TRP", ControlFlow::Calls},
    {0xF7, 0x00, "RTN", ControlFlow::Returns},
    {0xF0, 0x00, "RTN Z", ControlFlow::MayJump},
    {0xFD, 0x00, "RTNI", ControlFlow::Returns},
};

TEST(ControlFlow, EachKindOfTransferHasItsFlow) {
  for (const FlowCase& c : kFlowCases) {
    const auto entry =
        std::find_if(InstructionTable.begin(), InstructionTable.end(), [&](const auto& e) {
          return e.opcode == c.opcode && e.secondByteTemplate == c.secondByteTemplate;
        });
    ASSERT_NE(entry, InstructionTable.end()) << c.form;
    EXPECT_EQ(ControlFlowOf(*entry), c.flow) << c.form;
  }
}

}  // namespace
}  // namespace hd61700
