#pragma once

#include <algorithm>
#include <cstdint>

#include "isa/instruction_table.h"

namespace hd61700 {

// What an instruction does to the path of execution that runs through it.
enum class ControlFlow : uint8_t {
  FallsThrough,  // the next instruction runs after it
  Jumps,         // it always goes elsewhere: JP, JR, JP $r, any form with the optional jump
  MayJump,       // a conditional jump or return: elsewhere, or on to the next instruction
  Calls,         // CAL, CAL cc, TRP: elsewhere, and back to the next instruction
  Returns,       // RTN, RTNI: to where the stack says
};

constexpr bool HasRole(const InstructionEntry& entry, OperandRole role) {
  return std::find(entry.operandRoles.begin(), entry.operandRoles.end(), role) !=
         entry.operandRoles.end();
}

// The optional jump after an operation is taken whatever the flags say.
constexpr ControlFlow ControlFlowOf(const InstructionEntry& entry) {
  const bool conditional = HasRole(entry, OperandRole::Condition);
  if (HasRole(entry, OperandRole::JumpAfter)) {
    return ControlFlow::Jumps;
  }
  switch (entry.operation) {
    case Operation::Jump:
      return conditional ? ControlFlow::MayJump : ControlFlow::Jumps;
    case Operation::Call:
    case Operation::Trap:
      return ControlFlow::Calls;
    case Operation::Return:
    case Operation::ReturnFromInterrupt:
      return conditional ? ControlFlow::MayJump : ControlFlow::Returns;
    default:
      return ControlFlow::FallsThrough;
  }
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
