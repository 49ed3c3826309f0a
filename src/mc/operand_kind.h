#pragma once

#include <cstdint>
#include <string_view>

namespace hd61700 {

// Operand kind codes shared by the instruction table, operand recognition and
// matching. High byte: the operand form; bit 7: a main register; bits 6..4:
// the register reachable through SX, SY or SZ; bit 3: an immediate; bits 2..0:
// the range an encoding enforces (table side) or the evaluator's type (operand
// side).
// The codes are combined and masked as numbers, so they are a plain enum
// scoped by a struct (OperandKind::Reg) rather than an enum class; the same
// holds for the sub-kinds, the encoding classes and the simulator's flag bits.
struct OperandKind {
  enum : uint16_t {
    None = 0x0000,
    // A number on the operand side; the table narrows it to a range.
    Immediate = 0x0008,
    Count = 0x0008,
    Imm5 = 0x0009,
    Rel = 0x000A,
    Imm8 = 0x000B,
    Imm16 = 0x000C,

    Reg = 0x0080,
    RegSz = 0x0090,
    RegSy = 0x00A0,
    RegSx = 0x00B0,

    // Register indirect ($n) and the four index forms; a register offset adds
    // OperandKind::Reg and its sub-kind, a numeric offset an immediate kind.
    Ind = 0x0100,
    IndSz = 0x0110,
    IndSy = 0x0120,
    IndSx = 0x0130,
    IxPlus = 0x0200,
    IxMinus = 0x0300,
    IzPlus = 0x0400,
    IzMinus = 0x0500,

    // Special registers.
    Pe = 0x0600,
    Pd = 0x0700,
    Ib = 0x0800,
    Ua = 0x0900,
    Ia = 0x0A00,
    Ie = 0x0B00,
    Tm = 0x0C00,
    Ky = 0x0D00,
    Us = 0x0E00,
    Ss = 0x0F00,
    Ix = 0x1000,
    Iy = 0x1100,
    Iz = 0x1200,
    Sx = 0x1300,
    Sy = 0x1400,
    Sz = 0x1500,

    // Conditions; they share codes with the special registers but are only
    // recognised where no special register can stand.
    CondZ = 0x1500,
    CondLz = 0x1600,
    CondUz = 0x1700,
    CondNz = 0x1800,
    CondC = 0x1900,
    CondNc = 0x1A00,
    CondLnz = 0x1B00,
  };
};

// Bits 6..4 of a register kind: which specific index register reaches it.
struct RegisterSubKind {
  enum : uint16_t {
    General = 0x00,
    Sz = 0x10,
    Sy = 0x20,
    Sx = 0x30,
    Mask = 0x70,
  };
};

// The highest register number: the registers are $0 to $31.
constexpr uint16_t kMaxRegister = 31;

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
      return RegisterSubKind::Sx;
    case kSyRegister:
      return RegisterSubKind::Sy;
    case kSzRegister:
      return RegisterSubKind::Sz;
    default:
      return RegisterSubKind::General;
  }
}

// How a source writes the register a short form reaches ("$SX"); empty for
// a kind that names no short register.
constexpr std::string_view ShortRegisterText(uint16_t kind) {
  switch (kind & RegisterSubKind::Mask) {
    case RegisterSubKind::Sx:
      return "$SX";
    case RegisterSubKind::Sy:
      return "$SY";
    case RegisterSubKind::Sz:
      return "$SZ";
    default:
      return {};
  }
}

// Memory through IX or IZ, plus or minus an offset.
constexpr bool IsIndexForm(uint16_t form) {
  return form >= OperandKind::IxPlus && form <= OperandKind::IzMinus;
}

// A main register, also inside parentheses: ($n) has no register bit.
constexpr bool IsRegisterKind(uint16_t kind) {
  return (kind & OperandKind::Reg) != 0 || (kind & kFormMask) == OperandKind::Ind;
}

// A register that a short form reaches through SX, SY or SZ: its number is
// implied by the form and written in no field.
constexpr bool IsImpliedRegister(uint16_t kind) {
  return IsRegisterKind(kind) && (kind & RegisterSubKind::Mask) != RegisterSubKind::General;
}

// The register that an implied register kind stands for.
constexpr uint16_t ImpliedRegisterOf(uint16_t kind) {
  switch (kind & RegisterSubKind::Mask) {
    case RegisterSubKind::Sx:
      return kSxRegister;
    case RegisterSubKind::Sy:
      return kSyRegister;
    default:
      return kSzRegister;
  }
}

// Once operand 2 names SX, SY or SZ, operand 1 may only match the general
// form of a register or register-indirect operand; index kinds keep theirs.
constexpr uint16_t GeneralRegisterKind(uint16_t kind) {
  switch (kind) {
    case OperandKind::RegSz:
    case OperandKind::RegSy:
    case OperandKind::RegSx:
      return OperandKind::Reg;
    case OperandKind::IndSz:
    case OperandKind::IndSy:
    case OperandKind::IndSx:
      return OperandKind::Ind;
    default:
      return kind;
  }
}

}  // namespace hd61700
