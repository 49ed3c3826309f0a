#pragma once

#include <cstdint>

#include "mc/instruction_table.h"
#include "mc/operation_facts.h"

namespace hd61700 {

// What an instruction does to the path of execution that runs through it.
enum class ControlFlow : uint8_t {
  FallsThrough,  // the next instruction runs after it
  Jumps,         // it always goes elsewhere: JP, JR, JP $r, any form with the optional jump
  MayJump,       // a conditional jump or return: elsewhere, or on to the next instruction
  Calls,         // CAL, CAL cc, TRP: elsewhere, and back to the next instruction
  Returns,       // RTN, RTNI: to where the stack says
};

// The optional jump after an operation is taken whatever the flags say; a
// condition lets the next instruction run instead of a jump or return.
constexpr ControlFlow ControlFlowOf(const InstructionEntry& entry) {
  const bool conditional = HasRole(entry, OperandRole::Condition);
  if (HasRole(entry, OperandRole::JumpAfter)) {
    return ControlFlow::Jumps;
  }
  switch (FactsOf(entry.operation).branch) {
    case Branch::Jump:
      return conditional ? ControlFlow::MayJump : ControlFlow::Jumps;
    case Branch::Call:
      return ControlFlow::Calls;
    case Branch::Return:
      return conditional ? ControlFlow::MayJump : ControlFlow::Returns;
    case Branch::None:
      break;
  }
  return ControlFlow::FallsThrough;
}

// Whether PC may end up anywhere but at the next instruction.
constexpr bool MovesPc(ControlFlow flow) {
  return flow != ControlFlow::FallsThrough;
}

// Whether the next instruction may run after this one on the same path.
constexpr bool MayGoOn(ControlFlow flow) {
  return flow != ControlFlow::Jumps && flow != ControlFlow::Returns;
}

}  // namespace hd61700
