#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "mc/instruction_table.h"

namespace hd61700 {

// How an operand form of the instruction table is written, for the
// assembler's diagnostics and the instruction reference alike: "$r" a
// register, "$SX" "$SY" "$SZ" the short forms, "($r)", "(IX+n)" "(IZ-$r)"
// and the other index forms, "n" a byte, "nn" a word, "n5" a value 0 to 31,
// "c" the count of an M form, "label" a relative jump's target, "JR label"
// the jump after an operation, a special register or condition by name.
std::string OperandNotation(const InstructionEntry& entry, size_t position);

// The forms the entries (all of one mnemonic) take, each once, written with
// `mnemonic`; forms that differ in one operand are one form with its
// alternatives, and the four index registers and signs of one offset are
// written once: "ADW $r,$SX|$SY|$SZ|$r[,JR label]; ADW
// (IX+$SX)|(IX+$SY)|(IX+$SZ)|(IX+$r),$r (IX or IZ, + or -)".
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
