/*
 * Executes single instructions and puts stops into words. Step and StepRecorded each build an
 * executor for one instruction, with access checks only when there are claims to check;
 * StepRecorded also returns the changes the instruction made and the watchpoint it hit.
 * DescribeStop turns the resulting StepResult into a message, reading the opcode bytes from the
 * state again, so it should be given the state as the stop left it.
 */
#include "sim/step.h"

#include <cstdio>

#include "mc/instruction_table.h"
#include "sim/executor.h"

namespace hd61700::sim {

StepResult Step(MachineState& state, Bus* bus, const DataClaims* claims) {
  if (claims != nullptr && claims->Any()) {
    return detail::Executor<false, true>(state, bus, Decoding(), Forms(), claims).Step();
  }
  return detail::Executor<false>(state, bus, Decoding(), Forms()).Step();
}

namespace {

// The choice of checks is a template argument, so it is made once, in StepRecorded. The executor
// lives for this one instruction, so its changes and hit belong to that instruction alone.
template <bool kChecked>
RecordedStep RecordOneStep(MachineState& state, Bus* bus, const DataClaims* claims) {
  detail::Executor<true, kChecked> executor(state, bus, Decoding(), Forms(), claims);
  const StepResult result = executor.Step();
  return {result, executor.recorder.changes, executor.Hit()};
}

}  // namespace

RecordedStep StepRecorded(MachineState& state, Bus* bus, const DataClaims* claims) {
  if (claims != nullptr && claims->Any()) {
    return RecordOneStep<true>(state, bus, claims);
  }
  return RecordOneStep<false>(state, bus, claims);
}

std::string DescribeStop(const StepResult& result, const MachineState& state) {
  const uint16_t a = result.address;
  const bool wordArea = a < kWordAreaEnd;
  // In the word area both instruction bytes share one address, the first in wordHigh. Elsewhere
  // the second is at the next address, and for an instruction at &HFFFF that is address 0.
  const uint8_t opcode = wordArea ? state.wordHigh[a] : state.memory[a];
  const uint8_t second = wordArea ? state.memory[a] : state.memory[static_cast<uint16_t>(a + 1)];
  char text[80];
  switch (result.stop) {
    case StopReason::None:
      return {};
    case StopReason::Returned:
      return "routine returned";
    case StopReason::Break:
      std::snprintf(text, sizeof text, "break at %04X", a);
      break;
    case StopReason::Steps:
      std::snprintf(text, sizeof text, "step limit reached at %04X", a);
      break;
    case StopReason::Undefined:
      // An opcode without entries, or a selector 3 where only SX, SY, SZ exist.
      if (Decoding().EntryOf(opcode, 0) == kUndefined) {
        std::snprintf(text, sizeof text, "undefined opcode %02X at %04X", opcode, a);
      } else {
        std::snprintf(text, sizeof text, "undefined opcode %02X %02X at %04X", opcode, second, a);
      }
      break;
    case StopReason::Unmodelled:
      // entry is used as a table index here and under Incomplete, so those two stops must carry a
      // valid one. The temporary string lasts until snprintf returns.
      std::snprintf(text, sizeof text, "%s has no known operation at %04X",
                    std::string(InstructionTable[result.entry].Mnemonic()).c_str(), a);
      break;
    case StopReason::Off:
      std::snprintf(text, sizeof text, "OFF executed at %04X", a);
      break;
    case StopReason::Rom:
      std::snprintf(text, sizeof text, "entered internal ROM at %04X", a);
      break;
    case StopReason::NoCode:
      std::snprintf(text, sizeof text, "no code loaded at %04X", a);
      break;
    case StopReason::Banking:
      std::snprintf(text, sizeof text, "memory bank switching at %04X", a);
      break;
    case StopReason::Watch:
      std::snprintf(text, sizeof text, "watchpoint hit by the instruction at %04X", a);
      break;
    case StopReason::Incomplete: {
      const unsigned length = InstructionTable[result.entry].length;
      // Looks for the gap again, counting addresses rather than bytes: a 3-byte instruction covers
      // two addresses in the word area and three elsewhere. If all are loaded by now, the
      // instruction's own address is named.
      const std::optional<uint16_t> missing =
          FirstUnloaded(state, a, wordArea ? WordsOf(length) : length);
      std::snprintf(text, sizeof text, "no code loaded at %04X, within the instruction at %04X",
                    missing.value_or(a), a);
      break;
    }
  }
  return text;
}

}  // namespace hd61700::sim
