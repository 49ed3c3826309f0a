/*
 * Explains a failed match in words: which operand is at fault, and which forms the mnemonic has.
 * For the list of forms, each table entry is written out as one line of operand texts, lines that
 * differ in a single operand are folded together, and the alternatives of each operand are then
 * thinned before the line is joined into text. The search for the faulty operand is separate from
 * this and compares only operand kinds. Both read the same candidate entries, which the caller has
 * already looked up by name.
 */
#include "asmparser/operand_forms.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "asmparser/matcher.h"
#include "mc/instruction.h"
#include "mc/operand_kind.h"
#include "mc/operand_names.h"

namespace hd61700 {

namespace {

std::string_view RegisterNotation(uint16_t kind) {
  const std::string_view shortName = ShortRegisterText(kind);
  return shortName.empty() ? "$r" : shortName;
}

// A number by what it stands for and the range its encoding takes.
std::string_view NumberNotation(uint16_t kind, OperandRole role) {
  // The role goes before the kind: a count or a jump target is written by its purpose, whatever
  // number kind encodes it.
  if (role == OperandRole::Count) {
    return "c";
  }
  if (role == OperandRole::JumpAfter) {
    return "JR label";
  }
  switch (kind) {
    case OperandKind::Rel:
      return "label";
    case OperandKind::Imm5:
      return "n5";
    case OperandKind::Imm16:
      return "nn";
    default:
      return "n";
  }
}

// `inner` after `opening` ("(" or "(IX+"), closed; appended, which keeps
// GCC 12's -Wrestrict quiet where operator+ chains set it off.
std::string Enclosed(std::string_view opening, std::string_view inner) {
  std::string text(opening);
  text.append(inner);
  text.append(")");
  return text;
}

}  // namespace

std::string OperandNotation(const InstructionEntry& entry, size_t position) {
  // The full kind is kept beside the form because the register notation and the Reg test need bits
  // beyond the form.
  const uint16_t kind = entry.operandKinds[position];
  const uint16_t form = kind & kFormMask;
  const OperandRole role = entry.operandRoles[position];
  // This relies on the numeric order of the kinds: from Pe upwards an operand is a fixed name. The
  // role decides whether that name is looked up among the conditions or the special registers.
  if (form >= OperandKind::Pe) {
    return std::string(OperandNameOf(role == OperandRole::Condition
                                         ? std::span<const OperandName>(ConditionNames)
                                         : std::span<const OperandName>(SpecialRegisterNames),
                                     form));
  }
  if (form == OperandKind::Ind) {
    return Enclosed("(", RegisterNotation(kind));
  }
  const std::string_view value =
      (kind & OperandKind::Reg) != 0 ? RegisterNotation(kind) : NumberNotation(kind, role);
  if (IsIndexForm(form)) {
    return Enclosed(OperandNameOf(IndexPrefixNames, form), value);
  }
  return std::string(value);
}

namespace {

// One line of the forms: each operand's alternatives, and whether the form
// is taken without and with a jump after it.
struct FormLine {
  // The outer index is the operand's place, the inner list its alternatives; AddForm starts each
  // place with exactly one.
  std::vector<std::vector<std::string>> operands;
  std::string jump;  // how the jump after is written, where there is one
  bool plain = false;
};

// The jump is kept apart from the operands so that an entry with it and one without it meet in the
// same line. "$r,$r" and "$r,$r,JR label" give one line with plain set and a jump, which LineText
// writes as "$r,$r[,JR label]". Entries that read the same are listed once.
void AddForm(std::vector<FormLine>& lines, const InstructionEntry& entry) {
  FormLine line;
  for (size_t position = 0; position < OperandCount(entry); ++position) {
    std::string text = OperandNotation(entry, position);
    if (entry.operandRoles[position] == OperandRole::JumpAfter) {
      line.jump = std::move(text);
    } else {
      line.operands.push_back({std::move(text)});
    }
  }
  line.plain = line.jump.empty();
  for (FormLine& earlier : lines) {
    if (earlier.operands == line.operands) {
      earlier.plain = earlier.plain || line.plain;
      earlier.jump = earlier.jump.empty() ? line.jump : earlier.jump;
      return;
    }
  }
  lines.push_back(std::move(line));
}

// Whether two lines differ in the operand at `position` alone.
bool DifferAt(const FormLine& a, const FormLine& b, size_t position) {
  // Lines must agree on the jump as well, or the merged line would offer it for alternatives that
  // do not take it.
  if (a.operands.size() != b.operands.size() || a.plain != b.plain || a.jump != b.jump) {
    return false;
  }
  for (size_t i = 0; i < a.operands.size(); ++i) {
    if (i != position && a.operands[i] != b.operands[i]) {
      return false;
    }
  }
  return true;
}

// Lines that differ in one operand become one line with its alternatives.
void MergeAlternatives(std::vector<FormLine>& lines, size_t position) {
  for (size_t first = 0; first < lines.size(); ++first) {
    if (position >= lines[first].operands.size()) {
      continue;
    }
    // Erasing moves the next line into this place, so the index advances only when nothing was
    // merged.
    for (size_t other = first + 1; other < lines.size();) {
      if (DifferAt(lines[first], lines[other], position)) {
        std::vector<std::string>& alternatives = lines[first].operands[position];
        const std::vector<std::string>& more = lines[other].operands[position];
        alternatives.insert(alternatives.end(), more.begin(), more.end());
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(other));
      } else {
        ++other;
      }
    }
  }
}

// Where the alternatives hold an index form "(IX+o)" with the same offset
// under IX-, IZ+ and IZ- too, only "(IX+o)" stays; whether any did.
bool GroupIndexForms(std::vector<std::string>& alternatives) {
  constexpr std::string_view kGrouping = "(IX+";
  constexpr std::array<std::string_view, 3> kGrouped{"(IX-", "(IZ+", "(IZ-"};
  bool grouped = false;
  // The loop runs over a copy because its body erases from the list itself.
  for (const std::string& alternative : std::vector<std::string>(alternatives)) {
    if (!alternative.starts_with(kGrouping)) {
      continue;
    }
    // The offset keeps its closing parenthesis: "(IX+$r)" leaves "$r)", which completes "(IZ-" to
    // "(IZ-$r)".
    const std::string offset = alternative.substr(kGrouping.size());
    const auto present = [&](std::string_view prefix) {
      return std::find(alternatives.begin(), alternatives.end(), std::string(prefix) + offset) !=
             alternatives.end();
    };
    // All three partners must be there; if one is missing, the list stays written out in full.
    if (std::all_of(kGrouped.begin(), kGrouped.end(), present)) {
      for (const std::string_view prefix : kGrouped) {
        std::erase(alternatives, std::string(prefix) + offset);
      }
      grouped = true;
    }
  }
  return grouped;
}

// A short register ("$SX", "(IX+$SZ)") where the same place takes any
// register ("$r", "(IX+$r)") is no form of its own to a reader: a source
// writes the register either way. Only the "$r" alternative stays.
void DropShortRegisters(std::vector<std::string>& alternatives) {
  constexpr std::array<std::string_view, 3> kShort{"$SX", "$SY", "$SZ"};
  std::erase_if(alternatives, [&](const std::string& alternative) {
    for (const std::string_view name : kShort) {
      const size_t at = alternative.find(name);
      if (at != std::string::npos) {
        // "(IX+$SZ)" is looked up as "(IX+$r)". Where that is not in the list, the short form
        // stays, as nothing else would show it.
        std::string general = alternative;
        general.replace(at, name.size(), "$r");
        return std::find(alternatives.begin(), alternatives.end(), general) != alternatives.end();
      }
    }
    return false;
  });
}

std::string Alternatives(const std::vector<std::string>& alternatives) {
  std::string text;
  for (const std::string& alternative : alternatives) {
    text += text.empty() ? "" : "|";
    text += alternative;
  }
  return text;
}

std::string LineText(std::string_view mnemonic, const FormLine& line) {
  std::string text(mnemonic);
  for (size_t i = 0; i < line.operands.size(); ++i) {
    text += i == 0 ? " " : ",";
    text += Alternatives(line.operands[i]);
  }
  if (!line.jump.empty()) {
    // The brackets enclose the separator too, so that the text reads correctly with or without the
    // optional part. A jump that every such form requires is written without brackets.
    text += line.plain ? "[" : "";
    text += line.operands.empty() ? " " : ",";
    text += line.jump;
    text += line.plain ? "]" : "";
  }
  return text;
}

}  // namespace

std::string FormsText(std::string_view mnemonic, std::span<const uint16_t> entries) {
  std::vector<FormLine> lines;
  for (const uint16_t index : entries) {
    AddForm(lines, InstructionTable[index]);
  }
  // The test comes before the decrement, so the unsigned index runs from the last operand down to
  // 0. Folding one place can make lines equal enough to fold at another: "a,x", "a,y", "b,x",
  // "b,y" become "a,x|y" and "b,x|y", then "a|b,x|y".
  for (size_t position = kMaxOperands; position-- > 0;) {
    MergeAlternatives(lines, position);
  }
  bool grouped = false;
  std::string text;
  for (FormLine& line : lines) {
    for (std::vector<std::string>& alternatives : line.operands) {
      // Short registers go first: grouping could erase "(IX-$r)", and a remaining "(IX-$SX)" would
      // no longer find its general form.
      DropShortRegisters(alternatives);
      // The call stands left of the "or" so that it runs for every operand, even after an earlier
      // one was grouped.
      grouped = GroupIndexForms(alternatives) || grouped;
    }
    text += text.empty() ? "" : "; ";
    text += LineText(mnemonic, line);
  }
  if (grouped) {
    text += " (IX or IZ, + or -)";
  }
  return text;
}

// Looks for the shortest run of leading operands that no entry takes; its last operand, counted
// from 0, is the one to blame. The generic masks on both sides leave register sub-kinds out of the
// question.
OperandMismatch MismatchedOperand(std::span<const uint16_t> entries,
                                  std::span<const uint16_t> kinds, size_t count) {
  const auto fitsUpTo = [&](const InstructionEntry& entry, size_t last) {
    for (size_t position = 0; position <= last; ++position) {
      if ((entry.operandKinds[position] & GenericKindMask) != (kinds[position] & GenericKindMask)) {
        return false;
      }
    }
    return true;
  };
  for (size_t position = 0; position < count; ++position) {
    const bool taken = std::any_of(entries.begin(), entries.end(), [&](uint16_t index) {
      return fitsUpTo(InstructionTable[index], position);
    });
    if (!taken) {
      // With forms of at most two operands, a failure at position 2 means one operand too many
      // rather than a wrong one.
      const bool beyondEveryForm = std::all_of(entries.begin(), entries.end(), [&](uint16_t index) {
        return OperandCount(InstructionTable[index]) <= position;
      });
      return {position, beyondEveryForm ? OperandMismatch::TooMany : OperandMismatch::Operand};
    }
  }
  // Each operand is taken where it stands, so what is left is the length. If the entries that fit
  // all the operands given each want more, there are too few; if one wants no more, the
  // combination is refused. The test for 0 comes first because count - 1 would wrap around.
  const bool longerOnly = std::all_of(entries.begin(), entries.end(), [&](uint16_t index) {
    const InstructionEntry& entry = InstructionTable[index];
    return count == 0 || !fitsUpTo(entry, count - 1) || OperandCount(entry) > count;
  });
  // The operand is one past the last here and must not be used as a subscript for these two
  // reasons.
  return {count, longerOnly ? OperandMismatch::TooFew : OperandMismatch::Combination};
}

}  // namespace hd61700
