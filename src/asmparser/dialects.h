#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mc/operand_kind.h"

namespace hd61700 {

// The mnemonic dialects: the native names, the KC names (LDM/STM for the
// two-operand loads and stores, a count suffix for the M forms) and the EU
// names.
enum class Dialect : uint8_t { Ai, Kc, Eu };

// The name a dialect goes by in the language (its directive without "#").
constexpr std::string_view DialectName(Dialect dialect) {
  switch (dialect) {
    case Dialect::Kc:
      return "KC";
    case Dialect::Eu:
      return "EU";
    case Dialect::Ai:
      break;
  }
  return "AI";
}

// What the dialect translation reads of the statement.
struct MnemonicInput {
  std::string_view mnemonic;  // field 0 as written
  bool field1Present = false;
  std::string_view field1;
  bool field3Present = false;
  bool parenSplit = false;
  uint16_t operandKind1 = 0;
  Dialect dialect = Dialect::Ai;
};

struct TranslatedMnemonic {
  // The name under which the instruction table is searched, or nothing when
  // the dialect refuses the mnemonic.
  std::optional<std::string> name;
  // LDM or STM was read in its two-operand KC form (LDD, STD).
  bool kcForm = false;
};

TranslatedMnemonic TranslateMnemonic(const MnemonicInput& input);

inline constexpr std::array<Dialect, 3> kDialects{Dialect::Ai, Dialect::Kc, Dialect::Eu};

// The shapes of statement the dialect translation tells apart: with or
// without operands, a third operand, a count suffix, an immediate first.
inline constexpr std::array<MnemonicInput, 6> kStatementShapes{{
    MnemonicInput{},
    {.mnemonic = {}, .field1Present = true, .field1 = "$1"},
    {.mnemonic = {}, .field1Present = true, .field1 = "$1", .field3Present = true},
    {.mnemonic = {},
     .field1Present = true,
     .field1 = "$1",
     .field3Present = true,
     .parenSplit = true},
    {.mnemonic = {}, .field1Present = true, .field1 = "1", .operandKind1 = OperandKind::Count},
    {.mnemonic = {}, .field1Present = true, .field1 = "(IX+$1)"},
}};

// Whether some dialect, in some shape of statement, takes the mnemonic
// field `name` to a name of the instruction table.
bool NamesInstructionInAnyDialect(std::string_view name);

// The instruction table's mnemonics that `dialect` takes, each once: the
// candidates of a "did you mean" for an unknown mnemonic.
std::vector<std::string_view> MnemonicsOf(Dialect dialect);

}  // namespace hd61700
