#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "mc/control_flow.h"
#include "sim/machine_state.h"
#include "sim/step.h"
#include "simtool/program_source.h"

namespace hd61700::sim {

// The instruction that the processor runs at `address`, written as
// hd61700dis writes instructions ("LD $1,&H38"), and the number of addresses
// it fills; "?" and 1 when the bytes are none.
struct InstructionAt {
  std::string text;
  uint8_t length = 1;  // in addresses: bytes, or words in the word area
  std::string bytes;   // hexadecimal pairs with a blank between them
  ControlFlow flow = ControlFlow::FallsThrough;
};
InstructionAt DescribeInstruction(const MachineState& state, uint16_t address,
                                  const Labels& labels);

// What an instruction changed: registers (PC aside), flags and memory
// bytes, as "NAME=VALUE" items in hexadecimal; a run of changed bytes is
// one item "M[ADDR]=HEX". A change of F is followed by each flag that
// changed, by name: "F=E8 Z:1→0 C:0→1 LZ:1→0".
std::string DescribeChanges(const MachineState& before, const MachineState& after);

// The writes to the outside world of the instructions one trace line stands
// for (a call run to its return): the first ones in order, and how many
// more of each kind, so that a call that writes for ever keeps a bounded
// record.
class OutputTally {
 public:
  static constexpr size_t kShown = 16;

  void Add(const Changes& changes);
  std::span<const Output> Shown() const { return {shown_.data(), shownCount_}; }
  // " and 304 more writes (LCD 300, PORT 4)", or nothing.
  std::string DescribeMore() const;

 private:
  std::array<Output, kShown> shown_{};
  size_t shownCount_ = 0;
  std::array<uint64_t, kOutputKindCount> more_{};
};

// One trace line: address, bytes, the instruction (a short register with
// the register it named: "AD $1,$SZ(=$0)"), what changed, and the writes to
// the outside world ("LCD=41", "LCDC=80", "PORT=0F", "STROBE=01").
std::string FormatTraceLine(const MachineState& before, const MachineState& after,
                            std::span<const Output> outputs, const Labels& labels);
// The same for the writes of many instructions.
std::string FormatTraceLine(const MachineState& before, const MachineState& after,
                            const OutputTally& outputs, const Labels& labels);
// The same for one instruction's record.
std::string FormatTraceLine(const MachineState& before, const MachineState& after,
                            const Changes& changes, const Labels& labels);

}  // namespace hd61700::sim
