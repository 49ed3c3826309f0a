#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd61700 {

// What the dialect translation reads of the statement.
struct MnemonicInput {
  std::string_view mnemonic;  // field 0 as written
  bool field1Present = false;
  std::string_view field1;
  bool field3Present = false;
  bool parenSplit = false;
  uint16_t operandKind1 = 0;
  uint16_t dialect = 0;
};

// The name under which the instruction table is searched, or nothing when
// the dialect refuses the mnemonic. Sets `kcFormWarning` when LDM or STM
// was read in its two-operand KC form.
std::optional<std::string> TranslateMnemonic(const MnemonicInput& input, bool& kcFormWarning);

}  // namespace hd61700
