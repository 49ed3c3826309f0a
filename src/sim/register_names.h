#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/machine_state.h"

namespace hd61700::sim {

// A register a command line, state file or test file can name: a main
// register $0..$31, or one of the named registers.
struct RegisterName {
  enum Kind : uint8_t {
    Main,
    Sx,
    Sy,
    Sz,
    Pc,
    Ix,
    Iy,
    Iz,
    Us,
    Ss,
    Ky,
    Pe,
    Pd,
    Ib,
    Ua,
    Ia,
    Ie,
    Tm,
    F
  };
  Kind kind = Main;
  uint8_t number = 0;  // of a main register
};

// "$0".."$31" or a name of the table, in either case.
std::optional<RegisterName> FindRegister(std::string_view text);

// The largest value the register holds: 31 for SX, SY, SZ, &HFF for the
// 8-bit registers, &HFFFF for the 16-bit ones.
uint16_t RegisterLimit(RegisterName name);

uint16_t ReadRegister(const MachineState& state, RegisterName name);
// `value` is at most RegisterLimit(name).
void WriteRegister(MachineState& state, RegisterName name, uint16_t value);

// The name as the tool prints it ("$5", "IX").
std::string_view RegisterText(RegisterName name);

// The lower-case names of the named registers, in the order of the state
// file (the order of RegisterName::Kind after Main).
struct NamedRegister {
  RegisterName::Kind kind;
  std::string_view upper;
  std::string_view lower;
};
inline constexpr NamedRegister kNamedRegisters[] = {
    {RegisterName::Pc, "PC", "pc"}, {RegisterName::Sx, "SX", "sx"}, {RegisterName::Sy, "SY", "sy"},
    {RegisterName::Sz, "SZ", "sz"}, {RegisterName::Ix, "IX", "ix"}, {RegisterName::Iy, "IY", "iy"},
    {RegisterName::Iz, "IZ", "iz"}, {RegisterName::Us, "US", "us"}, {RegisterName::Ss, "SS", "ss"},
    {RegisterName::Ky, "KY", "ky"}, {RegisterName::Pe, "PE", "pe"}, {RegisterName::Pd, "PD", "pd"},
    {RegisterName::Ib, "IB", "ib"}, {RegisterName::Ua, "UA", "ua"}, {RegisterName::Ia, "IA", "ia"},
    {RegisterName::Ie, "IE", "ie"}, {RegisterName::Tm, "TM", "tm"}, {RegisterName::F, "F", "f"},
};

// The flags of F by name, in the order of its bits. Z, LZ and UZ are stored
// inverted (the bit is 1 when the result, or its low or high four bits, was
// not zero) and are named in their positive sense.
struct NamedFlag {
  std::string_view name;
  uint8_t bit = 0;
  bool inverted = false;
};
inline constexpr std::array<NamedFlag, 6> kNamedFlags{{
    {"Z", FlagBit::NotZero, true},
    {"C", FlagBit::Carry, false},
    {"LZ", FlagBit::LowNotZero, true},
    {"UZ", FlagBit::HighNotZero, true},
    {"SW", FlagBit::Switch, false},
    {"APO", FlagBit::AutoPowerOff, false},
}};

// The flag's value in `f`, in its positive sense.
constexpr bool FlagValue(uint8_t f, const NamedFlag& flag) {
  return ((f & flag.bit) != 0) != flag.inverted;
}

}  // namespace hd61700::sim
