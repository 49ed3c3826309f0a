#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembly.h"
#include "sim/machine_state.h"

namespace hd61700::sim {

// Pairs of hexadecimal digits ("0A1b"), at least one pair.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text);

// Copies bytes to `address` on and marks them loaded. Fails with a message
// when they would run past &HFFFF.
[[nodiscard]] std::optional<std::string> PlaceBytes(MachineState& state, uint16_t address,
                                                    std::span<const uint8_t> bytes);

// The program's bytes into memory: one per address, or in word mode two,
// the first one the word's high half.
[[nodiscard]] std::optional<std::string> PlaceProgram(MachineState& state,
                                                      const ProgramImage& image);

// The bytes `count` addresses from `address` on hold, wrapping at &HFFFF:
// in the word area both halves of each word, high half first.
std::vector<uint8_t> CodeBytes(const MachineState& state, uint16_t address, size_t count);

}  // namespace hd61700::sim
