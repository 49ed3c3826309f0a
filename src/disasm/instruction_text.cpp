/*
 * Turns a decoded instruction back into source text. FormatInstruction finds the table entry and
 * has an OperandFormatter write the operands one by one: the operand's kind in the entry chooses
 * the notation, the decoded value fills it in. Addresses go through the caller's map of names and
 * come out as hexadecimal numbers where it has none.
 */
#include "disasm/instruction_text.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "common/text_util.h"
#include "disasm/symbol_names.h"
#include "mc/encoding_class.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"
#include "mc/operand_names.h"

namespace hd61700 {

namespace {

bool IsConditionMnemonic(std::string_view mnemonic) {
  return std::find(ConditionMnemonics.begin(), ConditionMnemonics.end(), mnemonic) !=
         ConditionMnemonics.end();
}

std::string RegisterText(uint16_t kind, uint16_t value) {
  const std::string_view shortName = ShortRegisterText(kind);
  // A short form's kind already fixes its register, so the value is ignored; otherwise value 5
  // gives "$5".
  return shortName.empty() ? Joined({"$", std::to_string(value)}) : std::string(shortName);
}

// The operand that holds a 16-bit address loaded into a register pair or an
// index register (LDW, PRE): the address field that is no branch.
std::optional<size_t> LoadedAddressOperand(const InstructionEntry& entry) {
  const std::optional<AddressField> field = AddressFieldOf(entry.encodingClass);
  if (!field || field->use != WordUse::Address) {
    return std::nullopt;
  }
  // The field counts operands from 1, while operandKinds and values are indexed from 0: operand 2
  // becomes index 1.
  return field->operand - 1;
}

// Writes the operands of one instruction. It keeps references to the instruction and the names and
// a view of the scope, so all three must outlive it.
class OperandFormatter {
 public:
  OperandFormatter(const Instruction& instruction, const TargetNames& names,
                   bool nameLoadedAddresses, std::string_view scope)
      : instruction_(instruction),
        entry_(InstructionTable[instruction.entryIndex]),
        names_(names),
        loadedAddress_(nameLoadedAddresses ? LoadedAddressOperand(entry_) : std::nullopt),
        scope_(scope) {}

  std::string Operand(size_t i) const {
    const uint16_t kind = entry_.operandKinds[i];
    const uint16_t value = instruction_.values[i];
    const uint16_t form = kind & kFormMask;
    // Forms from Pe upwards are plain names without a value. The mnemonic decides whether the form
    // is looked up among the conditions or the special registers, so this test has to come before
    // the value is used.
    if (form >= OperandKind::Pe) {
      return std::string(IsConditionMnemonic(entry_.Mnemonic())
                             ? OperandNameOf(ConditionNames, form)
                             : OperandNameOf(SpecialRegisterNames, form));
    }
    if (form == OperandKind::None) {
      // An empty loadedAddress_ equals no index, so with naming of loaded addresses switched off
      // the operand falls through to Immediate and is written as a number.
      if (loadedAddress_ == i) {
        return Target(value);
      }
      return (kind & OperandKind::Reg) != 0 ? RegisterText(kind, value) : Immediate(kind, value);
    }
    if (form == OperandKind::Ind) {
      return Joined({"(", RegisterText(kind, value), ")"});
    }
    // The offset is a register or a decimal count. Only the closing parenthesis is added below, so
    // the prefix name has to bring the opening one.
    const std::string offset =
        (kind & OperandKind::Reg) != 0 ? RegisterText(kind, value) : std::to_string(value);
    return Joined({OperandNameOf(IndexPrefixNames, form), offset, ")"});
  }

 private:
  std::string Immediate(uint16_t kind, uint16_t value) const {
    switch (kind) {
      case OperandKind::Rel:
        // Without a sign the value is a target address and can be named. With one it is a
        // distance: 5 with Backward is written "-5".
        if (instruction_.jumpSign == JumpSign::None) {
          return Target(value);
        }
        return Joined(
            {instruction_.jumpSign == JumpSign::Backward ? "-" : "+", std::to_string(value)});
      case OperandKind::Imm8:
        return HexByte(static_cast<uint8_t>(value));
      case OperandKind::Imm16:
        // JP's and CAL's addresses are named, LDW's, PRE's and STW's values not.
        return BranchTarget(instruction_) ? Target(value) : HexWord(value);
      default:  // a count or a five-bit value
        return std::to_string(value);
    }
  }

  std::string Target(uint16_t address) const {
    const auto found = names_.find(address);
    if (found == names_.end()) {
      return HexWord(address);
    }
    // A local label can be shortened only on a line of its own scope, since elsewhere the short
    // form would mean another label. The test for an empty scope keeps ordinary labels, which have
    // no scope of their own, from matching lines that precede the first label.
    if (!scope_.empty() && ScopeOfLabel(found->second) == scope_) {
      return std::string(WrittenLabel(found->second));
    }
    return found->second;
  }

  const Instruction& instruction_;
  const InstructionEntry& entry_;
  const TargetNames& names_;
  std::optional<size_t> loadedAddress_;
  std::string_view scope_;
};

}  // namespace

std::string HexWord(uint16_t value) {
  return Format("&H%04X", value);
}

std::string HexByte(uint8_t value) {
  return Format("&H%02X", value);
}

// With an empty map, addresses are written as numbers; CheckLines relies on this when the named
// text does not assemble to the line's bytes.
InstructionText FormatInstruction(const Instruction& instruction, const TargetNames& names,
                                  bool nameLoadedAddresses, std::string_view scope) {
  const InstructionEntry& entry = InstructionTable[instruction.entryIndex];
  const OperandFormatter formatter(instruction, names, nameLoadedAddresses, scope);
  InstructionText text{std::string(entry.Mnemonic()), {}};
  for (size_t i = 0; i < OperandCount(entry); ++i) {
    if (i > 0) {
      text.operands += ',';
    }
    text.operands += formatter.Operand(i);
  }
  return text;
}

// Shares LoadedAddressOperand with the formatter, so the addresses collected for labels are those
// of the very operands that can be written with a name.
std::optional<uint16_t> LoadedAddress(const Instruction& instruction) {
  const std::optional<size_t> operand =
      LoadedAddressOperand(InstructionTable[instruction.entryIndex]);
  return operand ? std::optional<uint16_t>(instruction.values[*operand]) : std::nullopt;
}

}  // namespace hd61700
