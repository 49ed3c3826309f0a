#include "asmparser/dialects.h"

#include <algorithm>
#include <array>

#include "asmparser/matcher.h"
#include "asmparser/mnemonic_index.h"
#include "common/text_util.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"
#include "mc/operand_names.h"

namespace hd61700 {

namespace {

// Which L of a renamed EU mnemonic asks for the M form (OCBL is STLM, while
// PRAL is PSRM because its L is last).
enum class EuMFormMark : uint8_t { FourthIsL, LastIsL };

struct EuPrefix {
  std::string_view euName;
  std::string_view tableName;
  EuMFormMark mForm;
};

constexpr std::array<EuPrefix, 5> kEuPrefixes{{
    {"OCB", "STL", EuMFormMark::FourthIsL},
    {"ICB", "LDL", EuMFormMark::FourthIsL},
    {"PCB", "PPO", EuMFormMark::FourthIsL},
    {"PRA", "PSR", EuMFormMark::LastIsL},
    {"GRA", "GSR", EuMFormMark::LastIsL},
}};

// The EU name of a table mnemonic: a renamed prefix, and the M of an M form
// written as L.
constexpr bool IsEuNameOf(std::string_view euName, std::string_view tableName) {
  for (const EuPrefix& prefix : kEuPrefixes) {
    if (tableName.substr(0, 3) == prefix.tableName) {
      const std::string_view rest = tableName.substr(3);
      return euName.substr(0, 3) == prefix.euName &&
             euName.substr(3) == (rest == "M" ? std::string_view("L") : rest);
    }
  }
  return euName == tableName;
}

// The mnemonics that name a special register in EU are those of the other
// dialects under their EU names.
constexpr bool EuSpecialRegisterMnemonicsAgree() {
  for (size_t i = 0; i < SpecialRegisterMnemonics.size(); ++i) {
    if (!IsEuNameOf(SpecialRegisterMnemonicsEu[i], SpecialRegisterMnemonics[i])) {
      return false;
    }
  }
  return SpecialRegisterMnemonics.size() == SpecialRegisterMnemonicsEu.size();
}
static_assert(EuSpecialRegisterMnemonicsAgree());

// Mnemonics whose final L belongs to the name instead of meaning the M form.
constexpr std::array<std::string_view, 3> kKeepFinalL{"CAL", "PFL", "GFL"};

std::string_view FirstThree(const std::string& name) {
  return std::string_view(name).substr(0, 3);
}

bool CharacterIs(const std::string& name, size_t position, char c) {
  return position < name.size() && name[position] == c;
}

void SetCharacter(std::string& name, size_t position, char c) {
  if (position < name.size()) {
    name[position] = c;
  } else {
    name.push_back(c);
  }
}

// LDM and STM with at most two operands are the KC names of LDD and STD.
TranslatedMnemonic TranslateKcLoadStore(std::string name, const MnemonicInput& input) {
  if (!input.field3Present) {
    name[2] = 'D';
    const bool kcForm = !CharacterIs(name, 3, 'W');
    return {std::move(name), kcForm};
  }
  if (!input.parenSplit) {
    return {std::move(name)};
  }
  if (!CharacterIs(name, 3, 'W')) {
    return {};
  }
  name[2] = 'D';
  name[3] = 'M';
  return {std::move(name)};
}

TranslatedMnemonic TranslateKcForms(const MnemonicInput& input) {
  std::string name = CopyUpper(input.mnemonic);
  if (name.empty()) {
    return {};
  }
  if (name.starts_with("LDM") || name.starts_with("STM")) {
    return TranslateKcLoadStore(std::move(name), input);
  }
  // A count suffix, as in ADBW $2,$4(8), turns a W mnemonic into its M form.
  if (input.parenSplit) {
    if (name.back() != 'W') {
      return {};
    }
    name.back() = 'M';
  }
  return {std::move(name)};
}

std::string ApplyFinalL(std::string name) {
  for (const std::string_view keep : kKeepFinalL) {
    if (FirstThree(name) == keep) {
      return name;
    }
  }
  if (name.back() == 'L') {
    name.back() = 'M';
  }
  return name;
}

bool NamesRegister(const MnemonicInput& input) {
  return input.field1.starts_with('$') || input.field1.starts_with("($");
}

std::optional<std::string> TranslateEuForms(const MnemonicInput& input) {
  std::string name = CopyUpper(input.mnemonic);
  if (name.empty() || name.back() == 'M') {
    return std::nullopt;
  }
  const std::string first(FirstThree(name));
  for (const EuPrefix& prefix : kEuPrefixes) {
    if (first != prefix.euName) {
      continue;
    }
    name.replace(0, 3, prefix.tableName);
    const bool mForm =
        prefix.mForm == EuMFormMark::FourthIsL ? CharacterIs(name, 3, 'L') : name.back() == 'L';
    return mForm ? ApplyFinalL(std::move(name)) : name;
  }
  if (first == "BDN" || first == "BUP") {
    if ((input.operandKind1 & ExactKindMask) == OperandKind::Count) {  // an immediate
      SetCharacter(name, 3, 'S');
      return name;
    }
  } else if (first == "JPW") {
    if (!input.field1Present) {
      return std::nullopt;
    }
    if (NamesRegister(input)) {
      return name.substr(0, 2);
    }
  }
  return ApplyFinalL(std::move(name));
}

}  // namespace

TranslatedMnemonic TranslateMnemonic(const MnemonicInput& input) {
  TranslatedMnemonic translated = TranslateKcForms(input);
  if (translated.name && input.dialect == Dialect::Eu) {
    translated.name = TranslateEuForms(input);
  }
  return translated;
}

bool NamesInstructionInAnyDialect(std::string_view name) {
  for (const Dialect dialect : kDialects) {
    for (MnemonicInput shape : kStatementShapes) {
      shape.mnemonic = name;
      shape.dialect = dialect;
      const TranslatedMnemonic translated = TranslateMnemonic(shape);
      if (translated.name && !EntriesNamed(*translated.name).empty()) {
        return true;
      }
    }
  }
  return false;
}

std::vector<std::string_view> MnemonicsOf(Dialect dialect) {
  std::vector<std::string_view> names;
  for (const InstructionEntry& entry : InstructionTable) {
    const std::string_view name = entry.Mnemonic();
    if (!names.empty() && names.back() == name) {
      continue;
    }
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      continue;
    }
    const bool taken =
        std::any_of(kStatementShapes.begin(), kStatementShapes.end(), [&](MnemonicInput shape) {
          shape.mnemonic = name;
          shape.dialect = dialect;
          const TranslatedMnemonic translated = TranslateMnemonic(shape);
          return translated.name && !EntriesNamed(*translated.name).empty();
        });
    if (taken) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace hd61700
