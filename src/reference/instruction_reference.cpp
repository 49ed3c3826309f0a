#include "reference/instruction_reference.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

#include "asmparser/operand_forms.h"
#include "common/text_util.h"
#include "disasm/instruction_text.h"
#include "expr/symbol_table.h"
#include "mc/control_flow.h"
#include "mc/cycles.h"
#include "mc/encoder.h"
#include "mc/operand_kind.h"
#include "mc/operation_facts.h"
#include "reference/dialect_spellings.h"
#include "reference/operation_summaries.h"
#include "source/tokenizer.h"

namespace hd61700 {

namespace {

// The values the examples use: registers $2, $5, $7 by operand position
// (none of them reached by a short form), and small distinct numbers.
constexpr std::array<uint16_t, kMaxOperands> kExampleRegisters{2, 5, 7, 9};
constexpr uint16_t kExampleByte = 0x41;
constexpr uint16_t kExampleWord = 0x1234;
constexpr uint16_t kExampleOffset = 4;
constexpr uint16_t kExampleFiveBits = 6;
constexpr uint16_t kExampleCount = 3;
constexpr uint16_t kExampleTarget = 0x7010;

uint16_t ExampleValue(const InstructionEntry& entry, size_t i) {
  const uint16_t kind = entry.operandKinds[i];
  const OperandRole role = entry.operandRoles[i];
  if ((kind & kFormMask) >= OperandKind::Pe) {
    return 0;  // the name is the operand
  }
  if (IsRegisterKind(kind)) {
    return IsImpliedRegister(kind) ? ImpliedRegisterOf(kind) : kExampleRegisters[i];
  }
  if (IsIndexForm(kind & kFormMask)) {
    return kExampleOffset;
  }
  if (role == OperandRole::Count) {
    return kExampleCount;
  }
  switch (kind) {
    case OperandKind::Rel:
      return kExampleTarget;
    case OperandKind::Imm5:
      return kExampleFiveBits;
    case OperandKind::Imm16:
      return role == OperandRole::Target ? kExampleTarget : kExampleWord;
    default:
      return kExampleByte;
  }
}

std::string_view IndexRegisterName(uint16_t form) {
  return form == OperandKind::IxPlus || form == OperandKind::IxMinus ? "IX" : "IZ";
}

std::string FormText(const InstructionEntry& entry) {
  std::string text;
  for (size_t i = 0; i < OperandCount(entry); ++i) {
    text += i == 0 ? "" : ",";
    text += OperandNotation(entry, i);
  }
  return text;
}

std::string BytesText(const AssembledLine& assembled) {
  std::string text;
  for (size_t i = 0; i < assembled.length; ++i) {
    text += i == 0 ? "" : " ";
    AppendHex(text, assembled.bytes[i], 2);
  }
  return text;
}

// "6", "3c+8" for an M form, "12+6k" for a block operation of k+1 bytes,
// "6; 12 taken" for a conditional call, "-" for an operation not known.
std::string CyclesText(const InstructionEntry& entry) {
  if (entry.operation == Operation::Unknown) {
    return "-";  // the simulator stops before it
  }
  const EntryCycles cycles = CyclesOf(entry);
  const OperationFacts& facts = FactsOf(entry.operation);
  const bool block = facts.group == OperationGroup::Block;
  if (cycles.perByte != 0 && (block || entry.width == Width::Multiple)) {
    return block ? Format("%u+%uk", cycles.base, cycles.perByte)
                 : Format("%uc+%u", cycles.perByte, cycles.base);
  }
  if (facts.takenCharge == 0) {
    return std::to_string(cycles.base);
  }
  const unsigned taken = cycles.base + facts.takenCharge;
  if (HasRole(entry, OperandRole::Condition)) {
    return Format("%u; %u taken", cycles.base, taken);
  }
  return std::to_string(taken);
}

std::string_view FlagsText(FlagChange change) {
  switch (change) {
    case FlagChange::FromResult:
      return "Z C LZ UZ";
    case FlagChange::FromOperand:
      return "Z C LZ UZ from the operand";
    case FlagChange::PowerOff:
      return "APO";
    case FlagChange::None:
      break;
  }
  return "-";
}

// The registers a pair or run of a "down" form covers.
std::string DownRunText(const InstructionEntry& entry) {
  switch (entry.width) {
    case Width::Word:
      return "the pair $r-1,$r";
    case Width::Multiple:
      return "$r-c+1 to $r";
    case Width::Byte:
      break;
  }
  return {};
}

std::string IndexText(const InstructionEntry& entry, IndexUpdate update) {
  std::string_view name = "IX";
  for (const uint16_t kind : entry.operandKinds) {
    if (IsIndexForm(kind & kFormMask)) {
      name = IndexRegisterName(kind & kFormMask);
    }
  }
  const std::string where =
      update == IndexUpdate::PastLast ? " ends one past the last byte" : " ends at the last byte";
  return std::string(name) + where;
}

std::string StackText(const InstructionEntry& entry, StackUse use) {
  const Branch branch = FactsOf(entry.operation).branch;
  std::string text = OnUserStack(use) ? "US " : "SS ";
  text += Pushes(use) ? "-" : "+";
  if (branch != Branch::None) {
    text += "2 (the return address)";
  } else {
    text += entry.width == Width::Byte ? "1" : entry.width == Width::Word ? "2" : "c";
  }
  if (HasRole(entry, OperandRole::Condition)) {
    text += " when taken";
  }
  return text;
}

// What the form does besides its destination and flags: the registers of a
// "down" pair or run, the index register it moves, the stack it moves.
std::string EffectsText(const InstructionEntry& entry) {
  const OperationFacts& facts = FactsOf(entry.operation);
  std::vector<std::string> effects;
  if (facts.run == RunDirection::Down && facts.group != OperationGroup::Block) {
    const std::string run = DownRunText(entry);
    if (!run.empty()) {
      effects.push_back(run);
    }
  }
  if (facts.index != IndexUpdate::None) {
    effects.push_back(IndexText(entry, facts.index));
  }
  if (facts.stack != StackUse::None) {
    effects.push_back(StackText(entry, facts.stack));
  }
  std::string text;
  for (const std::string& effect : effects) {
    text += text.empty() ? "" : "; ";
    text += effect;
  }
  return text.empty() ? "-" : text;
}

// The anchor Markdown gives a heading: its text in lower case.
std::string Anchor(std::string_view heading) {
  std::string anchor(heading);
  for (char& c : anchor) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return anchor;
}

std::string Code(std::string_view text) {
  return text.empty() || text == "-" ? std::string(text) : Joined({"`", text, "`"});
}

// The mnemonics in alphabetical order, each with its entries in table order.
std::map<std::string, std::vector<uint16_t>> EntriesByMnemonic() {
  std::map<std::string, std::vector<uint16_t>> entries;
  for (size_t i = 0; i < InstructionTable.size(); ++i) {
    entries[std::string(InstructionTable[i].Mnemonic())].push_back(static_cast<uint16_t>(i));
  }
  return entries;
}

// The summaries of the operations a mnemonic's entries carry, in order.
std::string MnemonicSummary(const std::vector<uint16_t>& entries) {
  std::vector<Operation> seen;
  std::string text;
  for (const uint16_t index : entries) {
    const Operation operation = InstructionTable[index].operation;
    if (std::find(seen.begin(), seen.end(), operation) != seen.end()) {
      continue;
    }
    seen.push_back(operation);
    std::string summary(SummaryOf(operation));
    if (summary[0] >= 'a' && summary[0] <= 'z') {
      summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
    }
    text += text.empty() ? "" : " ";
    text += summary;
    text += '.';
  }
  return text;
}

// "- KC: `LDM` with at most two operands.", one item a dialect.
void AppendSpellings(std::string& text, std::string_view dialect,
                     const std::vector<std::string>& spellings) {
  if (spellings.empty()) {
    return;
  }
  text += "- ";
  text += dialect;
  text += ':';
  for (size_t i = 0; i < spellings.size(); ++i) {
    text += i == 0 ? " " : "; ";
    text += spellings[i];
  }
  text += ".\n";
}

void AppendMnemonic(std::string& text, const std::string& mnemonic,
                    const std::vector<uint16_t>& entries, const DialectSpellings& spellings) {
  text += Joined({"### ", mnemonic, "\n\n", MnemonicSummary(entries), "\n"});
  const auto spelt = spellings.find(mnemonic);
  if (spelt != spellings.end()) {
    text += '\n';
    AppendSpellings(text, "KC", spelt->second.kc);
    AppendSpellings(text, "EU", spelt->second.eu);
  }
  text += "\n| Form | Example | Bytes | Length | Cycles | Flags | Registers and stacks |\n";
  text += "|---|---|---|---|---|---|---|\n";
  for (const uint16_t index : entries) {
    const InstructionEntry& entry = InstructionTable[index];
    const FormExample example = ExampleOf(index);
    const std::string form = FormText(entry);
    text += Joined({"| ", form.empty() ? "-" : Code(form), " | ", Code(example.line), " | ",
                    BytesText(example.assembled), " | ", std::to_string(entry.length), " | ",
                    CyclesText(entry), " | ", FlagsText(FactsOf(entry.operation).flags), " | ",
                    EffectsText(entry), " |\n"});
  }
  text += "\n";
}

constexpr std::string_view kIntroduction =
    R"(# Instruction reference

Generated from the instruction table and the operation facts by
`hd61700_instruction_reference`; do not edit it by hand. After a change to
the tables run `build/dev/hd61700_instruction_reference docs/instructions.md`
in the repository's top folder (a unit test fails while this file differs
from what the tables give).

Each mnemonic lists its operand forms in the order of the instruction
table. Each form has an example line, assembled at &H7000 in byte
addressing; its bytes are what the assembler writes for that line (in
word addressing an instruction fills whole words, see the language
reference). `$31`, `$30` and `$0` written as a register are assembled as
the short forms at LEVEL 1, so the examples name other registers.

Operands in the Form column:

| Form | Meaning |
|---|---|
| `$r` | a main register, `$0` to `$31` |
| `$SX` `$SY` `$SZ` | the register whose number SX, SY or SZ holds when the instruction runs (a short form: the register takes no byte; at LEVEL 1 `$31`, `$30` and `$0` are assembled this way) |
| `($r)` | memory at the address the pair `$r`,`$r+1` holds |
| `(IX+$r)` `(IZ-n)` | memory at IX or IZ plus or minus a register or a byte `n` |
| `n` `nn` `n5` | a byte, a 16-bit value, a value 0 to 31 |
| `c` | the count of an M form, COUNTS: the registers `$r` to `$r+c-1` (or `$r-c+1` to `$r` for a "down" form) |
| `label` | a relative jump's target, at most 127 bytes away |
| `JR label` | the last operand of a form that is no jump: the relative jump taken after the operation (`label` alone may be written too) |
| `PE` ... `KY`, `Z` ... `LNZ` | that special register or condition |

Cycles count the instruction's fetch; `+3` for the jump after the
operation is included. `3c+8` is three cycles for each byte of the count
and eight more; `12+6k` six cycles for each byte a block transfer or search
goes on to after the first; a conditional call costs more when taken.

Flags: the flags a form changes. A form that sets flags from its result
sets Z, C, LZ and UZ together (Z: the result is 0; C: carry or borrow, or as
the summary says; LZ, UZ: the low or high four bits of the last byte are
0); SW and APO stay. `-`: F is left alone.

Registers and stacks: what the form does beyond its destination. A pair is
the named register and the one above it (`$r`,`$r+1`, the low byte first),
except in the "down" forms, which name the high byte (`the pair $r-1,$r`).
An index register that a form moves ends one past the last byte it accessed
(the I forms) or at the last byte, the run going downward in memory and in
the registers (the D forms). A push lowers its stack pointer by the bytes
pushed, a pop raises it; a call pushes its return address (its own last
byte), a return pops it.

Dialects: the names the KC and EU dialects give a mnemonic where they
differ from the table's. The KC forms are also read in the AI dialect, with
a warning; the EU dialect refuses the names of the M forms, which it writes
with a final L.

)";

}  // namespace

FormExample ExampleOf(uint16_t entryIndex) {
  Instruction instruction;
  instruction.entryIndex = entryIndex;
  const InstructionEntry& entry = InstructionTable[entryIndex];
  for (size_t i = 0; i < OperandCount(entry); ++i) {
    instruction.values[i] = ExampleValue(entry, i);
  }
  const InstructionText text = FormatInstruction(instruction, {});
  FormExample example;
  example.line = text.mnemonic;
  if (!text.operands.empty()) {
    example.line += ' ' + text.operands;
  }
  Statement statement;
  const std::string line = ' ' + example.line;
  if (SplitStatement(line, statement) != ErrorCode::Ok || statement.fields.empty()) {
    return example;
  }
  const std::vector<std::string_view> operands(statement.fields.begin() + 1,
                                               statement.fields.end());
  SymbolList symbols;
  const MatchContext context{EvalContext{symbols, Pass::Second}, Dialect::Ai, 1, kExampleAddress};
  example.assembled = AssembleInstructionLine(
      InstructionFields{statement.fields[0], operands, statement.parenSplit}, context,
      Addressing(false));
  return example;
}

std::string InstructionReference() {
  const std::map<std::string, std::vector<uint16_t>> mnemonics = EntriesByMnemonic();
  const DialectSpellings spellings = CollectDialectSpellings();
  std::string text(kIntroduction);
  const size_t counts = text.find("COUNTS");
  text.replace(counts, 6, Format("%u to %u", kMinCount, kMaxCount));
  text += "## Mnemonics\n\n";
  std::string index;
  for (const auto& [mnemonic, entries] : mnemonics) {
    index += index.empty() ? "" : " ";
    index += Joined({"[", mnemonic, "](#", Anchor(mnemonic), ")"});
  }
  text += index;
  text += "\n\n";
  for (const auto& [mnemonic, entries] : mnemonics) {
    AppendMnemonic(text, mnemonic, entries, spellings);
  }
  text.pop_back();  // one line end at the end
  return text;
}

}  // namespace hd61700
