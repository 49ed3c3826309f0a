#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/named_code.h"
#include "isa/operand_kind.h"

namespace hd61700 {

using OperandName = NamedCode<uint16_t>;

// The operand name groups; within a group the first equal name wins.
inline constexpr std::array<OperandName, 12> IndexPrefixNames{{
    {OperandIxPlus, "(IX+"},
    {OperandIxPlus, "(Ix+"},
    {OperandIxPlus, "(ix+"},
    {OperandIxMinus, "(IX-"},
    {OperandIxMinus, "(Ix-"},
    {OperandIxMinus, "(ix-"},
    {OperandIzPlus, "(IZ+"},
    {OperandIzPlus, "(Iz+"},
    {OperandIzPlus, "(iz+"},
    {OperandIzMinus, "(IZ-"},
    {OperandIzMinus, "(Iz-"},
    {OperandIzMinus, "(iz-"},
}};

inline constexpr std::array<OperandName, 16> SpecialRegisterNames{{
    {OperandPe, "PE"},
    {OperandPd, "PD"},
    {OperandIb, "IB"},
    {OperandUa, "UA"},
    {OperandIa, "IA"},
    {OperandIe, "IE"},
    {OperandTm, "TM"},
    {OperandKy, "KY"},
    {OperandUs, "US"},
    {OperandSs, "SS"},
    {OperandIx, "IX"},
    {OperandIy, "IY"},
    {OperandIz, "IZ"},
    {OperandSx, "SX"},
    {OperandSy, "SY"},
    {OperandSz, "SZ"},
}};

// Further special register names of the EU dialect.
inline constexpr std::array<OperandName, 4> EuSpecialRegisterNames{{
    {OperandIb, "CS"},
    {OperandSx, "#0"},
    {OperandSy, "#1"},
    {OperandSz, "#2"},
}};

inline constexpr std::array<OperandName, 8> ConditionNames{{
    {OperandCondZ, "Z"},
    {OperandCondLz, "LZ"},
    {OperandCondUz, "UZ"},
    {OperandCondNz, "NZ"},
    {OperandCondC, "C"},
    {OperandCondNc, "NC"},
    {OperandCondLnz, "LNZ"},
    {OperandCondLnz, "NLZ"},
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

}  // namespace hd61700
