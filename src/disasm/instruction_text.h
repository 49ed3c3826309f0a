#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "mc/decoder.h"

namespace hd61700 {

// Names of the branch targets inside the image ("L7012", "L7010+2"); a
// target without a name is written as its address.
using TargetNames = std::map<uint16_t, std::string>;

struct InstructionText {
  std::string mnemonic;
  std::string operands;  // comma-separated, no blanks
};

// The source text that the assembler matches to the instruction's entry:
// the short forms name SX, SY or SZ, the general forms the register number,
// so that matching picks the decoded form at either level once the general
// forms with register 0, 30 or 31 are assembled with LEVEL 0.
// With `nameLoadedAddresses`, a 16-bit value loaded into a register pair or
// index register is named like a target when `names` has it. A local
// label of `scope` (the label whose scope the line is in) is named by its
// own name (".loop"), any other name as it stands.
InstructionText FormatInstruction(const Instruction& instruction, const TargetNames& names,
                                  bool nameLoadedAddresses = false, std::string_view scope = {});

// The 16-bit value that the instruction loads into a register pair or an
// index register (LDW, PRE and the like), which may be a data address.
std::optional<uint16_t> LoadedAddress(const Instruction& instruction);

// "&H" and four upper-case hexadecimal digits.
std::string HexWord(uint16_t value);
// "&H" and two upper-case hexadecimal digits.
std::string HexByte(uint8_t value);

}  // namespace hd61700
