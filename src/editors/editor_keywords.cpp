#include "editors/editor_keywords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "asmparser/dialects.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"
#include "mc/operand_names.h"
#include "source/conditionals.h"
#include "source/macros.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

// Directives of the extensions that no name table lists.
constexpr std::array<std::string_view, 3> kExtensionDirectives{kMacroWord, kEndMacroWord, "#ERROR"};

std::vector<std::string> Sorted(const std::set<std::string>& names) {
  return {names.begin(), names.end()};
}

// The table name `candidate` stands for in a dialect and shape of
// statement, or nothing when it names no instruction there.
std::optional<std::string> TableName(std::string_view candidate, Dialect dialect,
                                     MnemonicInput shape, const std::set<std::string>& table) {
  shape.mnemonic = candidate;
  shape.dialect = dialect;
  TranslatedMnemonic translated = TranslateMnemonic(shape);
  if (!translated.name || !table.contains(*translated.name)) {
    return std::nullopt;
  }
  return std::move(translated.name);
}

// Whether a shorter start of `candidate` (two letters or more) is taken to
// `name` in the same dialect and shape.
bool ShorterStartNames(std::string_view candidate, const std::string& name, Dialect dialect,
                       const MnemonicInput& shape, const std::set<std::string>& table) {
  for (size_t length = 2; length < candidate.size(); ++length) {
    if (TableName(candidate.substr(0, length), dialect, shape, table) == name) {
      return true;
    }
  }
  return false;
}

// A name the translation takes to an instruction, unless a shorter start of
// it is taken to the same one: the translation reads only the first letters
// of some names (BDN..., JPW...), and those letters are the mnemonic.
bool IsDialectMnemonic(const std::string& candidate, const std::set<std::string>& table) {
  if (table.contains(candidate)) {
    return true;
  }
  for (const Dialect dialect : kDialects) {
    for (const MnemonicInput& shape : kStatementShapes) {
      const std::optional<std::string> name = TableName(candidate, dialect, shape, table);
      if (name && !ShorterStartNames(candidate, *name, dialect, shape, table)) {
        return true;
      }
    }
  }
  return false;
}

// A dialect's name differs from the table's in its first three letters
// and in its last ones; every name so formed from a table name is tried in
// each dialect, and those the translation maps onto the table are kept.
std::set<std::string> CandidateTails(const std::set<std::string>& table) {
  std::set<std::string> tails{""};
  for (const std::string& name : table) {
    if (name.size() <= 3) {
      continue;
    }
    const std::string tail = name.substr(3);
    tails.insert(tail);
    tails.insert(tail.substr(1));
    for (char last = 'A'; last <= 'Z'; ++last) {
      tails.insert(tail.substr(0, tail.size() - 1) + last);
    }
  }
  return tails;
}

std::vector<std::string> DialectMnemonics() {
  std::set<std::string> table;
  for (const InstructionEntry& entry : InstructionTable) {
    table.emplace(entry.Mnemonic());
  }
  std::set<std::string> accepted;
  const auto tryName = [&](const std::string& candidate) {
    if (IsDialectMnemonic(candidate, table)) {
      accepted.insert(candidate);
    }
  };
  const std::set<std::string> tails = CandidateTails(table);
  std::string head(3, 'A');
  for (head[0] = 'A'; head[0] <= 'Z'; ++head[0]) {
    for (head[1] = 'A'; head[1] <= 'Z'; ++head[1]) {
      tryName(head.substr(0, 2));
      for (head[2] = 'A'; head[2] <= 'Z'; ++head[2]) {
        for (const std::string& tail : tails) {
          tryName(head + tail);
        }
      }
    }
  }
  return Sorted(accepted);
}

template <typename Table>
void AddNames(const Table& table, std::set<std::string>& names) {
  for (const auto& entry : table) {
    names.emplace(entry.name);
  }
}

}  // namespace

EditorKeywords CollectEditorKeywords() {
  std::set<std::string> directives(kExtensionDirectives.begin(), kExtensionDirectives.end());
  AddNames(DirectiveNames(), directives);
  AddNames(ConditionalNames(), directives);
  std::set<std::string> registers;
  AddNames(SpecialRegisterNames, registers);
  AddNames(EuSpecialRegisterNames, registers);
  std::set<std::string> conditions;
  AddNames(ConditionNames, conditions);
  return {DialectMnemonics(), Sorted(directives), Sorted(registers), Sorted(conditions)};
}

}  // namespace hd61700
