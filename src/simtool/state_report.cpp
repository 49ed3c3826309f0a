/*
 * Formats the registers and a stretch of memory as text for people to read, with hexadecimal
 * values. Both functions only read the given state and return the finished lines.
 */
#include "simtool/state_report.h"

#include "common/text_util.h"
#include "sim/register_names.h"

namespace hd61700::sim {

std::string FormatRegisters(const MachineState& state) {
  std::string text =
      Format("PC=%04X  SX=%02X SY=%02X SZ=%02X\n", state.pc, state.sir[SpecificIndex::X],
             state.sir[SpecificIndex::Y], state.sir[SpecificIndex::Z]);
  text += Format("IX=%04X IY=%04X IZ=%04X US=%04X SS=%04X KY=%04X\n", state.ix, state.iy, state.iz,
                 state.us, state.ss, state.ky);
  text += Format("PE=%02X PD=%02X IB=%02X UA=%02X IA=%02X IE=%02X TM=%02X\n", state.pe, state.pd,
                 state.ib, state.ua, state.ia, state.ie, state.tm);
  text += Format("F=%02X ", state.f);
  for (const NamedFlag& flag : kNamedFlags) {
    text += ' ';
    text += flag.name;
    text += FlagValue(state.f, flag) ? "=1" : "=0";
  }
  text += '\n';
  // Row 1, for example, is labelled $8-$15 and shows r[8] to r[15].
  for (int row = 0; row < 4; ++row) {
    std::string label = Format("$%d-$%d", row * 8, row * 8 + 7);
    AppendPadded(text, label, 8);
    for (int column = 0; column < 8; ++column) {
      text += ' ';
      AppendHex(text, state.r[row * 8 + column], 2);
    }
    text += '\n';
  }
  return text;
}

std::string FormatMemoryDump(const MachineState& state, uint16_t first, uint16_t last) {
  std::string text;
  // Wider than `last`, so that a dump up to FFFF ends when the address reaches 10000.
  uint32_t address = first;
  while (address <= last) {
    AppendHex(text, address, 4);
    text += ' ';
    // Lines hold up to 16 bytes counted from `first`, not from a multiple of 16: 1234 to 1250
    // gives lines at 1234 and 1244, the second with 13 bytes.
    const uint32_t end = std::min<uint32_t>(last, address + 15);
    for (; address <= end; ++address) {
      text += ' ';
      AppendHex(text, state.memory[address], 2);
    }
    text += '\n';
  }
  return text;
}

}  // namespace hd61700::sim
