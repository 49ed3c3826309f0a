#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace hd61700
