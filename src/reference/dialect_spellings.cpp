#include "reference/dialect_spellings.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "asmparser/dialects.h"
#include "editors/editor_keywords.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"

namespace hd61700 {

namespace {

// The shapes of kStatementShapes in which a name is read, one bit each.
using ShapeSet = uint8_t;

std::set<std::string> TableMnemonics() {
  std::set<std::string> names;
  for (const InstructionEntry& entry : InstructionTable) {
    names.emplace(entry.Mnemonic());
  }
  return names;
}

// The shapes of statement that some form of `name` can be written in: by
// its operand count, a count operand (which a suffix in parentheses may
// give), an immediate or indexed first operand.
ShapeSet PossibleShapes(std::string_view name) {
  ShapeSet shapes = 0;
  for (const InstructionEntry& entry : InstructionTable) {
    if (entry.Mnemonic() != name) {
      continue;
    }
    const size_t operands = OperandCount(entry);
    const uint16_t first = entry.operandKinds[0];
    const uint16_t firstForm = first & kFormMask;
    shapes |= operands == 0 ? 1u << 0 : operands <= 2 ? 1u << 1 : 1u << 2;
    shapes |= HasRole(entry, OperandRole::Count) ? 1u << 3 : 0;
    shapes |= operands > 0 && firstForm == 0 && (first & OperandKind::Immediate) != 0 &&
                      (first & OperandKind::Reg) == 0
                  ? 1u << 4
                  : 0;
    shapes |= IsIndexForm(firstForm) ? 1u << 5 : 0;
  }
  return shapes;
}

std::optional<std::string> Translated(std::string_view name, Dialect dialect, size_t shape) {
  MnemonicInput input = kStatementShapes[shape];
  input.mnemonic = name;
  input.dialect = dialect;
  return TranslateMnemonic(input).name;
}

// The table names `name` stands for in `dialect`, each with the shapes in
// which it does.
std::map<std::string, ShapeSet> Readings(std::string_view name, Dialect dialect,
                                         const std::set<std::string>& table) {
  std::map<std::string, ShapeSet> readings;
  for (size_t shape = 0; shape < kStatementShapes.size(); ++shape) {
    const std::optional<std::string> read = Translated(name, dialect, shape);
    if (read && table.contains(*read)) {
      readings[*read] |= static_cast<ShapeSet>(1u << shape);
    }
  }
  return readings;
}

// The statements a subset of the native shapes stands for, in words.
std::string ShapeWords(ShapeSet shapes, ShapeSet native) {
  if ((shapes & native) == native) {
    return {};
  }
  constexpr ShapeSet kCountSuffix = 1u << 3;
  constexpr ShapeSet kImmediateFirst = 1u << 4;
  constexpr ShapeSet kThreeOperands = 1u << 2;
  if (shapes == kCountSuffix) {
    return " with a count in parentheses after its last operand";
  }
  if (shapes == kImmediateFirst) {
    return " with an immediate operand";
  }
  if ((shapes & (kThreeOperands | kCountSuffix)) == 0) {
    return " with at most two operands";
  }
  if ((shapes & kImmediateFirst) == 0 && (native & kImmediateFirst) != 0) {
    return " with a register operand";
  }
  return " in some statements";
}

std::string Quoted(std::string_view name) {
  std::string text = "`";
  text += name;
  text += '`';
  return text;
}

}  // namespace

// The KC forms (LDM for LDD, a count suffix for an M form) are read in the
// AI dialect too, where a warning names them, so they are found there; the
// EU dialect reads names of its own.
DialectSpellings CollectDialectSpellings() {
  const std::set<std::string> table = TableMnemonics();
  const std::vector<std::string> candidates = CollectEditorKeywords().mnemonics;
  std::map<std::string, ShapeSet> native;
  for (const std::string& name : table) {
    native[name] = Readings(name, Dialect::Ai, table)[name];
  }
  DialectSpellings spellings;
  for (const Dialect dialect : {Dialect::Ai, Dialect::Eu}) {
    for (const std::string& candidate : candidates) {
      for (const auto& [name, shapes] : Readings(candidate, dialect, table)) {
        if (name != candidate && (shapes & PossibleShapes(name)) != 0) {
          Spellings& spelt = spellings[name];
          (dialect == Dialect::Eu ? spelt.eu : spelt.kc)
              .push_back(Quoted(candidate) + ShapeWords(shapes, native[name]));
        }
      }
    }
  }
  for (const std::string& name : table) {
    const std::map<std::string, ShapeSet> readings = Readings(name, Dialect::Eu, table);
    if (readings.contains(name)) {
      continue;
    }
    std::string means;
    for (const auto& [read, shapes] : readings) {
      means += means.empty() ? "" : " or ";
      means += read;
    }
    std::string spelling = "not " + Quoted(name);
    if (!means.empty()) {
      spelling += ", which is ";
      spelling += means;
      spelling += " there";
    }
    spellings[name].eu.push_back(std::move(spelling));
  }
  return spellings;
}

}  // namespace hd61700
