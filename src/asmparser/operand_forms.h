#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "mc/instruction_table.h"

namespace hd61700 {

// How a diagnostic shows an operand form of the instruction table: "$r", "n"
// (a byte), "nn" (a word), "label" (a relative jump), "($r)", "(IX+n)" and
// "(IX+$r)" for the four index forms alike, "JR label", a special register
// or condition by name.
std::string OperandFormText(const InstructionEntry& entry, size_t position);

// The forms the entries (all of one mnemonic) take, each once, written with
// `mnemonic`: "ADW $r,$r; ADW $r,$r,JR label; ADW (IX+$r),$r (IX or IZ, +
// or -)".
std::string FormsText(std::string_view mnemonic, std::span<const uint16_t> entries);

// Why no form of a mnemonic takes a statement's operands.
struct OperandMismatch {
  // From 0: the operand no form takes where it stands (the operands before
  // it fitting some form); the count of operands for the other reasons.
  size_t operand = 0;
  enum Reason : uint8_t {
    Operand,      // that operand
    TooMany,      // that operand stands where no form has one
    TooFew,       // every form that fits so far wants more operands
    Combination,  // each operand fits some form, no form fits them all
  } reason = Operand;
};
OperandMismatch MismatchedOperand(std::span<const uint16_t> entries,
                                  std::span<const uint16_t> kinds, size_t count);

}  // namespace hd61700
