#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "expr/value_text.h"
#include "sim/machine_state.h"

namespace hd61700::sim {

struct MemoryRange {
  uint16_t first = 0;
  uint16_t last = 0;  // not below first
};

struct StateRead {
  std::optional<MachineState> state;
  size_t errorLine = 0;
  std::string error;    // when there is no state
  bool setsPc = false;  // the file has a "pc" member
  // The "return" member: where the call the state was taken in returns to.
  std::optional<uint16_t> returnAddress{};
};

// The state file over `base`: every member is optional; the memory ranges
// are placed and marked loaded. The output-only members steps, cycles and
// stop are accepted and ignored, so that a written state can be read back.
// A UTF-8 byte-order mark before the text is passed over. A register's
// value and a range's address may be a JSON number or a string holding an
// expression over `names` ("MAIN+2").
StateRead ReadStateFile(std::string_view text, MachineState base,
                        const ValueReader& names = ValueReader());

// What the run tells about itself in the state file it writes.
struct RunSummary {
  uint64_t steps = 0;
  uint64_t cycles = 0;
  std::string_view stop;
  // The address whose reaching ends a call as returned, when the run was
  // one: a state taken inside the call continues to the same end.
  std::optional<uint16_t> returnAddress{};
};

// The memory a state file holds after a run: the `shows` ranges, every
// loaded address and every address whose byte the run changed from
// `start` (the machine as the run began), merged where they overlap or
// touch, in ascending order. A byte written with the value it already held
// reads back the same either way.
std::vector<MemoryRange> StateRanges(const MachineState& end, const MachineState& start,
                                     std::span<const MemoryRange> shows);

// The state as one JSON object; `memory` holds the given ranges.
std::string FormatStateFile(const MachineState& state, std::span<const MemoryRange> ranges,
                            const RunSummary& summary);

}  // namespace hd61700::sim
