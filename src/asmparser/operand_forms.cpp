#include "asmparser/operand_forms.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "asmparser/matcher.h"
#include "mc/instruction.h"
#include "mc/operand_kind.h"
#include "mc/operand_names.h"

namespace hd61700 {

namespace {

std::string_view NameOfCode(std::span<const OperandName> names, uint16_t code) {
  for (const OperandName& name : names) {
    if (name.code == code) {
      return name.name;
    }
  }
  return "?";
}

// A number by the range its encoding takes.
std::string_view ImmediateText(uint16_t kind) {
  switch (kind) {
    case OperandKind::Rel:
      return "label";
    case OperandKind::Imm16:
      return "nn";
    default:
      return "n";
  }
}

// The offset of an index form: a register or a number.
std::string_view OffsetText(uint16_t kind) {
  return (kind & OperandKind::Reg) != 0 ? "$r" : "n";
}

size_t OperandCount(const InstructionEntry& entry) {
  return static_cast<size_t>(std::count_if(entry.operandKinds.begin(), entry.operandKinds.end(),
                                           [](uint16_t kind) { return kind != 0; }));
}

}  // namespace

std::string OperandFormText(const InstructionEntry& entry, size_t position) {
  const uint16_t kind = entry.operandKinds[position];
  const uint16_t form = kind & kFormMask;
  const OperandRole role = entry.operandRoles[position];
  if (role == OperandRole::JumpAfter) {
    return "JR label";
  }
  if (role == OperandRole::Condition) {
    return std::string(NameOfCode(ConditionNames, form));
  }
  switch (form) {
    case 0:
      return (kind & OperandKind::Reg) != 0 ? "$r" : std::string(ImmediateText(kind));
    case OperandKind::Ind:
      return "($r)";
    case OperandKind::IxPlus:
    case OperandKind::IxMinus:
    case OperandKind::IzPlus:
    case OperandKind::IzMinus:
      return "(IX+" + std::string(OffsetText(kind)) + ")";
    default:
      return std::string(NameOfCode(SpecialRegisterNames, form));
  }
}

namespace {

// One line of the forms: each operand's alternatives ("$r|n"), and whether
// the form is taken without and with a jump after it.
struct FormLine {
  std::vector<std::string> operands;
  bool plain = false;
  bool withJump = false;
};

void AddForm(std::vector<FormLine>& lines, const InstructionEntry& entry) {
  FormLine line;
  for (size_t position = 0; position < OperandCount(entry); ++position) {
    if (entry.operandRoles[position] == OperandRole::JumpAfter) {
      line.withJump = true;
    } else {
      line.operands.push_back(OperandFormText(entry, position));
    }
  }
  line.plain = !line.withJump;
  for (FormLine& earlier : lines) {
    if (earlier.operands == line.operands) {
      earlier.plain = earlier.plain || line.plain;
      earlier.withJump = earlier.withJump || line.withJump;
      return;
    }
  }
  lines.push_back(std::move(line));
}

// Whether two lines differ in the operand at `position` alone.
bool DifferAt(const FormLine& a, const FormLine& b, size_t position) {
  if (a.operands.size() != b.operands.size() || a.plain != b.plain || a.withJump != b.withJump) {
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
    for (size_t other = first + 1; other < lines.size();) {
      if (DifferAt(lines[first], lines[other], position)) {
        lines[first].operands[position] += "|" + lines[other].operands[position];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(other));
      } else {
        ++other;
      }
    }
  }
}

}  // namespace

std::string FormsText(std::string_view mnemonic, std::span<const uint16_t> entries) {
  std::vector<FormLine> lines;
  for (const uint16_t index : entries) {
    AddForm(lines, InstructionTable[index]);
  }
  for (size_t position = kMaxOperands; position-- > 0;) {
    MergeAlternatives(lines, position);
  }
  std::string text;
  for (const FormLine& line : lines) {
    text += text.empty() ? "" : "; ";
    text += mnemonic;
    for (size_t i = 0; i < line.operands.size(); ++i) {
      text += i == 0 ? " " : ",";
      text += line.operands[i];
    }
    if (line.withJump) {
      text += line.plain ? "[" : "";
      text += line.operands.empty() ? " " : ",";
      text += line.plain ? "JR label]" : "JR label";
    }
  }
  if (text.find("(IX+") != std::string::npos) {
    text += " (IX or IZ, + or -)";
  }
  return text;
}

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
      const bool beyondEveryForm = std::all_of(entries.begin(), entries.end(), [&](uint16_t index) {
        return OperandCount(InstructionTable[index]) <= position;
      });
      return {position, beyondEveryForm ? OperandMismatch::TooMany : OperandMismatch::Operand};
    }
  }
  const bool longerOnly = std::all_of(entries.begin(), entries.end(), [&](uint16_t index) {
    const InstructionEntry& entry = InstructionTable[index];
    return count == 0 || !fitsUpTo(entry, count - 1) || OperandCount(entry) > count;
  });
  return {count, longerOnly ? OperandMismatch::TooFew : OperandMismatch::Combination};
}

}  // namespace hd61700
