/*
 * Translates between register names as text, RegisterName values and the fields of MachineState.
 * Text goes through FindRegister to a RegisterName, which then selects the field in ReadRegister
 * and WriteRegister, the bound in RegisterLimit and the printed form in RegisterText. The names
 * come from kMainNames here and kNamedRegisters in the header, and nothing here keeps state of its
 * own. A new register needs a Kind, a table row, a case in both the read and the write switch, and
 * one in RegisterLimit unless it is 8 bits wide.
 */
#include "sim/register_names.h"

#include <array>
#include <string>

#include "common/text_util.h"

namespace hd61700::sim {

namespace {

// The position is the register number, which FindRegister and RegisterText both rely on.
constexpr std::array<std::string_view, 32> kMainNames = {
    "$0",  "$1",  "$2",  "$3",  "$4",  "$5",  "$6",  "$7",  "$8",  "$9",  "$10",
    "$11", "$12", "$13", "$14", "$15", "$16", "$17", "$18", "$19", "$20", "$21",
    "$22", "$23", "$24", "$25", "$26", "$27", "$28", "$29", "$30", "$31"};

// Null for Main, which has no row in the table; RegisterText deals with Main before it calls this.
const NamedRegister* FindNamed(RegisterName::Kind kind) {
  for (const NamedRegister& named : kNamedRegisters) {
    if (named.kind == kind) {
      return &named;
    }
  }
  return nullptr;
}

}  // namespace

// Main registers must match exactly, so "$5" is found but "$05" and "$32" are not. Text that fits
// neither table gives nullopt.
std::optional<RegisterName> FindRegister(std::string_view text) {
  for (size_t number = 0; number < kMainNames.size(); ++number) {
    if (text == kMainNames[number]) {
      return RegisterName{RegisterName::Main, static_cast<uint8_t>(number)};
    }
  }
  for (const NamedRegister& named : kNamedRegisters) {
    if (EqualsUpper(text, named.upper)) {
      return RegisterName{named.kind, 0};
    }
  }
  return std::nullopt;
}

uint16_t RegisterLimit(RegisterName name) {
  switch (name.kind) {
    case RegisterName::Sx:
    case RegisterName::Sy:
    case RegisterName::Sz:
      return 31;
    case RegisterName::Pc:
    case RegisterName::Ix:
    case RegisterName::Iy:
    case RegisterName::Iz:
    case RegisterName::Us:
    case RegisterName::Ss:
    case RegisterName::Ky:
      return 0xFFFF;
    // The main registers and the remaining named ones are 8 bits wide; a wider register added
    // without a case would get this limit.
    default:
      return 0xFF;
  }
}

uint16_t ReadRegister(const MachineState& state, RegisterName name) {
  switch (name.kind) {
    case RegisterName::Main:
      // The mask keeps the index inside the 32 registers whatever number holds: 37 reads $5.
      return state.r[name.number & 31];
    case RegisterName::Sx:
      return state.sir[SpecificIndex::X];
    case RegisterName::Sy:
      return state.sir[SpecificIndex::Y];
    case RegisterName::Sz:
      return state.sir[SpecificIndex::Z];
    case RegisterName::Pc:
      return state.pc;
    case RegisterName::Ix:
      return state.ix;
    case RegisterName::Iy:
      return state.iy;
    case RegisterName::Iz:
      return state.iz;
    case RegisterName::Us:
      return state.us;
    case RegisterName::Ss:
      return state.ss;
    case RegisterName::Ky:
      return state.ky;
    case RegisterName::Pe:
      return state.pe;
    case RegisterName::Pd:
      return state.pd;
    case RegisterName::Ib:
      return state.ib;
    case RegisterName::Ua:
      return state.ua;
    case RegisterName::Ia:
      return state.ia;
    case RegisterName::Ie:
      return state.ie;
    case RegisterName::Tm:
      return state.tm;
    case RegisterName::F:
      return state.f;
  }
  // Reached only when kind is none of the enumerators.
  return 0;
}

// Does not reject a value above RegisterLimit but drops its high bits: &H1FF written to $5 stores
// &HFF. Callers that want an error must compare with the limit first.
void WriteRegister(MachineState& state, RegisterName name, uint16_t value) {
  const auto byte = static_cast<uint8_t>(value);
  switch (name.kind) {
    case RegisterName::Main:
      state.r[name.number & 31] = byte;
      break;
    case RegisterName::Sx:
      // Five bits are kept, as this is the number of a main register: 37 becomes 5.
      state.sir[SpecificIndex::X] = byte & 31;
      break;
    case RegisterName::Sy:
      state.sir[SpecificIndex::Y] = byte & 31;
      break;
    case RegisterName::Sz:
      state.sir[SpecificIndex::Z] = byte & 31;
      break;
    case RegisterName::Pc:
      state.pc = value;
      break;
    case RegisterName::Ix:
      state.ix = value;
      break;
    case RegisterName::Iy:
      state.iy = value;
      break;
    case RegisterName::Iz:
      state.iz = value;
      break;
    case RegisterName::Us:
      state.us = value;
      break;
    case RegisterName::Ss:
      state.ss = value;
      break;
    case RegisterName::Ky:
      state.ky = value;
      break;
    case RegisterName::Pe:
      state.pe = byte;
      break;
    case RegisterName::Pd:
      state.pd = byte;
      break;
    case RegisterName::Ib:
      state.ib = byte;
      break;
    case RegisterName::Ua:
      state.ua = byte;
      break;
    case RegisterName::Ia:
      state.ia = byte;
      break;
    case RegisterName::Ie:
      state.ie = byte;
      break;
    case RegisterName::Tm:
      state.tm = byte;
      break;
    case RegisterName::F:
      state.f = byte;
      break;
  }
}

// The view points at string literals, so it stays valid for the whole program. It is empty for a
// kind without a table row.
std::string_view RegisterText(RegisterName name) {
  if (name.kind == RegisterName::Main) {
    return kMainNames[name.number & 31];
  }
  const NamedRegister* named = FindNamed(name.kind);
  return named != nullptr ? named->upper : std::string_view();
}

}  // namespace hd61700::sim
