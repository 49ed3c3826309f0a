#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

namespace hd61700::sim {

// Addresses below this one are the word area: two instruction bytes per
// address. A data access there reads the low half of the word.
constexpr uint16_t kWordAreaEnd = 0x0C00;
constexpr uint32_t kMemorySize = 0x10000;

// Indexes of the specific index registers in MachineState::sir.
struct SpecificIndex {
  enum : uint8_t { X = 0, Y = 1, Z = 2 };
};

// Bits of the flag register as stored: Z, LZ and UZ are kept inverted
// (1 = result, low nibble, high nibble not zero).
struct FlagBit {
  enum : uint8_t {
    NotZero = 0x80,
    Carry = 0x40,
    LowNotZero = 0x20,
    HighNotZero = 0x10,
    Switch = 0x08,
    AutoPowerOff = 0x04,
  };
};

// The whole programmer-visible state of the processor and its 64 KiB of
// memory, with the start values of a routine-level run: the short register
// forms mean $31, $30 and $0, the power switch flag is set, and the two
// stacks grow down from separate places at the top of memory.
struct MachineState {
  std::array<uint8_t, 32> r{};
  std::array<uint8_t, 3> sir{31, 30, 0};  // SX, SY, SZ: register numbers 0..31

  uint16_t pc = 0;
  uint16_t ix = 0;
  uint16_t iy = 0;
  uint16_t iz = 0;
  uint16_t us = 0xF000;
  uint16_t ss = 0x0000;  // the first push writes &HFFFF
  uint16_t ky = 0;

  uint8_t pe = 0;
  uint8_t pd = 0;
  uint8_t ib = 0;
  uint8_t ua = 0;
  uint8_t ia = 0;
  uint8_t ie = 0;
  uint8_t tm = 0;
  uint8_t f = FlagBit::Switch;

  uint8_t inService = 0;  // one mark per interrupt line, bits 4..0

  // memory[a] is the byte at a; in the word area it is the word's low half
  // and wordHigh[a] its high half (the first instruction byte of the word).
  std::array<uint8_t, kMemorySize> memory{};
  std::array<uint8_t, kWordAreaEnd> wordHigh{};
  // Addresses that hold content put there before the run (the program,
  // loaded files, pokes): running into an address without it is an error.
  std::bitset<kMemorySize> loaded;
};

// The addresses an instruction of `length` bytes fills in the word area.
constexpr unsigned WordsOf(unsigned length) {
  return (length + 1) / 2;
}

// The first of the `count` addresses from `first` on (wrapping past &HFFFF)
// that holds no content.
inline std::optional<uint16_t> FirstUnloaded(const MachineState& state, uint16_t first,
                                             unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    const auto address = static_cast<uint16_t>(first + i);
    if (!state.loaded[address]) {
      return address;
    }
  }
  return std::nullopt;
}

// Bytes into memory from `address` on, marked as loaded; false (and
// nothing placed) when they would run past &HFFFF.
inline bool LoadBytes(MachineState& state, uint16_t address, std::span<const uint8_t> bytes) {
  if (address + bytes.size() > kMemorySize) {
    return false;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    state.memory[address + i] = bytes[i];
    state.loaded[address + i] = true;
  }
  return true;
}

}  // namespace hd61700::sim
