#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "sim/machine_state.h"
#include "sim/step.h"

namespace hd61700::sim {

// A machine as the worked examples start it: PC = &H7000, F = &H08 (SW),
// SX/SY/SZ = 31/30/0, every other register and all memory 0.
inline std::unique_ptr<MachineState> ExampleMachine() {
  auto state = std::make_unique<MachineState>();
  state->pc = 0x7000;
  state->us = 0;
  state->ss = 0;
  return state;
}

// Bytes at `address` in byte memory, marked as loaded.
inline void Put(MachineState& state, uint16_t address, std::initializer_list<uint8_t> bytes) {
  for (const uint8_t byte : bytes) {
    state.memory[address] = byte;
    state.loaded.set(address);
    ++address;
  }
}

// Instruction words in the word area: each pair is (high half, low half).
inline void PutWords(MachineState& state, uint16_t address, std::initializer_list<uint8_t> bytes) {
  bool high = true;
  for (const uint8_t byte : bytes) {
    if (high) {
      state.wordHigh[address] = byte;
    } else {
      state.memory[address] = byte;
      state.loaded.set(address);
      ++address;
    }
    high = !high;
  }
}

// Runs `count` instructions, each expected to run, and returns their cycles.
inline uint32_t StepTimes(MachineState& state, int count) {
  uint32_t cycles = 0;
  for (int i = 0; i < count; ++i) {
    const StepResult result = Step(state);
    EXPECT_EQ(result.stop, StopReason::None) << DescribeStop(result, state);
    cycles += result.cycles;
  }
  return cycles;
}

// The main registers from `first` on.
inline void SetRegisters(MachineState& state, unsigned first,
                         std::initializer_list<uint8_t> values) {
  for (const uint8_t value : values) {
    state.r[first++ & 31] = value;
  }
}

inline std::array<uint8_t, 8> Registers(const MachineState& state, unsigned first, unsigned count) {
  std::array<uint8_t, 8> values{};
  for (unsigned i = 0; i < count; ++i) {
    values[i] = state.r[(first + i) & 31];
  }
  return values;
}

inline std::array<uint8_t, 8> Bytes(std::initializer_list<uint8_t> values) {
  std::array<uint8_t, 8> bytes{};
  std::copy(values.begin(), values.end(), bytes.begin());
  return bytes;
}

}  // namespace hd61700::sim
