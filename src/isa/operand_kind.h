#pragma once

#include <cstdint>

namespace hd61700 {

// Operand kind codes shared by the instruction table, operand recognition and
// matching. High byte: the operand form; bit 7: a main register; bits 6..4:
// the register reachable through SX, SY or SZ; bit 3: an immediate; bits 2..0:
// the range an encoding enforces (table side) or the evaluator's type (operand
// side).
enum OperandKind : uint16_t {
  OperandNone = 0x0000,
  // A number on the operand side; the table narrows it to a range.
  OperandImmediate = 0x0008,
  OperandCount = 0x0008,
  OperandImm5 = 0x0009,
  OperandRel = 0x000A,
  OperandImm8 = 0x000B,
  OperandImm16 = 0x000C,

  OperandReg = 0x0080,
  OperandRegSz = 0x0090,
  OperandRegSy = 0x00A0,
  OperandRegSx = 0x00B0,

  // Register indirect ($n) and the four index forms; a register offset adds
  // OperandReg and its sub-kind, a numeric offset an immediate kind.
  OperandInd = 0x0100,
  OperandIndSz = 0x0110,
  OperandIndSy = 0x0120,
  OperandIndSx = 0x0130,
  OperandIxPlus = 0x0200,
  OperandIxMinus = 0x0300,
  OperandIzPlus = 0x0400,
  OperandIzMinus = 0x0500,

  // Special registers.
  OperandPe = 0x0600,
  OperandPd = 0x0700,
  OperandIb = 0x0800,
  OperandUa = 0x0900,
  OperandIa = 0x0A00,
  OperandIe = 0x0B00,
  OperandTm = 0x0C00,
  OperandKy = 0x0D00,
  OperandUs = 0x0E00,
  OperandSs = 0x0F00,
  OperandIx = 0x1000,
  OperandIy = 0x1100,
  OperandIz = 0x1200,
  OperandSx = 0x1300,
  OperandSy = 0x1400,
  OperandSz = 0x1500,

  // Conditions; they share codes with the special registers but are only
  // recognised where no special register can stand.
  OperandCondZ = 0x1500,
  OperandCondLz = 0x1600,
  OperandCondUz = 0x1700,
  OperandCondNz = 0x1800,
  OperandCondC = 0x1900,
  OperandCondNc = 0x1A00,
  OperandCondLnz = 0x1B00,
};

// Bits 6..4 of a register kind: which specific index register reaches it.
enum RegisterSubKind : uint16_t {
  SubKindGeneral = 0x00,
  SubKindSz = 0x10,
  SubKindSy = 0x20,
  SubKindSx = 0x30,
  SubKindMask = 0x70,
};

// The registers that SX, SY and SZ stand for in the short forms.
constexpr uint16_t kSxRegister = 31;
constexpr uint16_t kSyRegister = 30;
constexpr uint16_t kSzRegister = 0;

// The high byte of a kind: the operand form.
constexpr uint16_t kFormMask = 0xFF00;

// The sub-kind that register `number` carries.
constexpr uint16_t SubKindOfRegister(uint16_t number) {
  switch (number) {
    case kSxRegister:
      return SubKindSx;
    case kSyRegister:
      return SubKindSy;
    case kSzRegister:
      return SubKindSz;
    default:
      return SubKindGeneral;
  }
}

// A main register, also inside parentheses: ($n) has no register bit.
constexpr bool IsRegisterKind(uint16_t kind) {
  return (kind & OperandReg) != 0 || (kind & kFormMask) == OperandInd;
}

// A register that a short form reaches through SX, SY or SZ: its number is
// implied by the form and written in no field.
constexpr bool IsImpliedRegister(uint16_t kind) {
  return IsRegisterKind(kind) && (kind & SubKindMask) != SubKindGeneral;
}

// The register that an implied register kind stands for.
constexpr uint16_t ImpliedRegisterOf(uint16_t kind) {
  switch (kind & SubKindMask) {
    case SubKindSx:
      return kSxRegister;
    case SubKindSy:
      return kSyRegister;
    default:
      return kSzRegister;
  }
}

// Once operand 2 names SX, SY or SZ, operand 1 may only match the general
// form of a register or register-indirect operand; index kinds keep theirs.
constexpr uint16_t GeneralRegisterKind(uint16_t kind) {
  switch (kind) {
    case OperandRegSz:
    case OperandRegSy:
    case OperandRegSx:
      return OperandReg;
    case OperandIndSz:
    case OperandIndSy:
    case OperandIndSx:
      return OperandInd;
    default:
      return kind;
  }
}

}  // namespace hd61700
