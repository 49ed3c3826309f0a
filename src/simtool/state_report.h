#pragma once

#include <cstdint>
#include <string>

#include "sim/machine_state.h"

namespace hd61700::sim {

// The registers and flags in hexadecimal, four lines for the named
// registers and F, four for $0..$31.
std::string FormatRegisters(const MachineState& state);

// FIRST..LAST as lines of up to 16 bytes: "7000  42 01 38 ...".
std::string FormatMemoryDump(const MachineState& state, uint16_t first, uint16_t last);

}  // namespace hd61700::sim
