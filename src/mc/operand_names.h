#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/named_code.h"
#include "mc/operand_kind.h"

namespace hd61700 {

using OperandName = NamedCode<uint16_t>;

// The operand name groups; within a group the first equal name wins.
inline constexpr std::array<OperandName, 12> IndexPrefixNames{{
    {OperandKind::IxPlus, "(IX+"},
    {OperandKind::IxPlus, "(Ix+"},
    {OperandKind::IxPlus, "(ix+"},
    {OperandKind::IxMinus, "(IX-"},
    {OperandKind::IxMinus, "(Ix-"},
    {OperandKind::IxMinus, "(ix-"},
    {OperandKind::IzPlus, "(IZ+"},
    {OperandKind::IzPlus, "(Iz+"},
    {OperandKind::IzPlus, "(iz+"},
    {OperandKind::IzMinus, "(IZ-"},
    {OperandKind::IzMinus, "(Iz-"},
    {OperandKind::IzMinus, "(iz-"},
}};

inline constexpr std::array<OperandName, 16> SpecialRegisterNames{{
    {OperandKind::Pe, "PE"},
    {OperandKind::Pd, "PD"},
    {OperandKind::Ib, "IB"},
    {OperandKind::Ua, "UA"},
    {OperandKind::Ia, "IA"},
    {OperandKind::Ie, "IE"},
    {OperandKind::Tm, "TM"},
    {OperandKind::Ky, "KY"},
    {OperandKind::Us, "US"},
    {OperandKind::Ss, "SS"},
    {OperandKind::Ix, "IX"},
    {OperandKind::Iy, "IY"},
    {OperandKind::Iz, "IZ"},
    {OperandKind::Sx, "SX"},
    {OperandKind::Sy, "SY"},
    {OperandKind::Sz, "SZ"},
}};

// Further special register names of the EU dialect.
inline constexpr std::array<OperandName, 4> EuSpecialRegisterNames{{
    {OperandKind::Ib, "CS"},
    {OperandKind::Sx, "#0"},
    {OperandKind::Sy, "#1"},
    {OperandKind::Sz, "#2"},
}};

inline constexpr std::array<OperandName, 8> ConditionNames{{
    {OperandKind::CondZ, "Z"},
    {OperandKind::CondLz, "LZ"},
    {OperandKind::CondUz, "UZ"},
    {OperandKind::CondNz, "NZ"},
    {OperandKind::CondC, "C"},
    {OperandKind::CondNc, "NC"},
    {OperandKind::CondLnz, "LNZ"},
    {OperandKind::CondLnz, "NLZ"},
}};

// Mnemonics, as written, whose first operand may be a special register or a
// condition.
inline constexpr std::array<std::string_view, 9> SpecialRegisterMnemonics{
    "PST", "GST", "PRE", "GRE", "PSR", "GSR", "PSRW", "GSRW", "PSRM"};
inline constexpr std::array<std::string_view, 9> SpecialRegisterMnemonicsEu{
    "PST", "GST", "PRE", "GRE", "PRA", "GRA", "PRAW", "GRAW", "PRAL"};
inline constexpr std::array<std::string_view, 4> ConditionMnemonics{"JR", "JP", "CAL", "RTN"};

// The code of the first name in `run` equal to `name`, or 0 when none is.
constexpr uint16_t FindOperandName(std::span<const OperandName> run, std::string_view name) {
  return FindNamedCode(run, name, uint16_t{0});
}

// The first name in `run` that carries `code`, or "" when none does.
constexpr std::string_view OperandNameOf(std::span<const OperandName> run, uint16_t code) {
  for (const OperandName& name : run) {
    if (name.code == code) {
      return name.name;
    }
  }
  return {};
}

}  // namespace hd61700
