/*
 * Turns the text of one operand into a kind code and a value that can be compared with the
 * instruction table. RecognizeOperand tries the readings in a fixed order: jump prefixes, special
 * registers and conditions, a main register, the parenthesised forms and at last a plain
 * expression. IllegalOperand from a register or parenthesis step passes the text on, while another
 * error from those steps is final. The specificRegisterNamed flag of the context is read but not
 * set here; naming SX, SY or SZ is reported through RecognizedOperand::named.
 */
#include "isa/operand_recognition.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/assembler_state.h"
#include "common/text_util.h"
#include "isa/operand_kind.h"
#include "isa/operand_names.h"

namespace hd61700 {

namespace {

// Each recognizer returns IllegalOperand when the text is not its kind of
// operand, so that the next one is tried; any other error ends recognition.

constexpr size_t kMaxNameLength = 6;

struct RegisterName {
  std::string_view name;  // upper case
  uint16_t number = 0;
};

// Spellings of SX, SY and SZ after the "$".
constexpr RegisterName kSpecificRegisterNames[] = {
    {"SX", 31}, {"(SX)", 31}, {"SY", 30}, {"(SY)", 30}, {"SZ", 0}, {"(SZ)", 0},
};
// The EU dialect's names of SX, SY and SZ.
constexpr RegisterName kEuRegisterNames[] = {{"#0", 31}, {"#1", 30}, {"#2", 0}};

struct RecognizedRegister {
  uint16_t number = 0;
  bool named = false;
};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

template <size_t N>
const RegisterName* FindRegisterName(const RegisterName (&names)[N], std::string_view upper) {
  const auto found = std::find_if(std::begin(names), std::end(names),
                                  [upper](const RegisterName& r) { return r.name == upper; });
  return found == std::end(names) ? nullptr : found;
}

ErrorCode Evaluate(std::string_view text, const OperandContext& context, ExprValue& value) {
  return EvaluateExpression(text, context.eval, value);
}

ErrorCode EvaluateInto(std::string_view text, const OperandContext& context,
                       RecognizedOperand& out) {
  ExprValue value;
  const ErrorCode result = Evaluate(text, context, value);
  if (result == ErrorCode::Ok) {
    out.kind = value.kind;
    out.value = value.value;
  }
  return result;
}

// The kind of register `number` in the form `base` (reg, ind or an index
// form): once a statement has named SX, SY or SZ, every register is general.
uint16_t RegisterKind(uint16_t base, uint16_t number, const OperandContext& context) {
  // Register 31 with base OperandReg gives 0x0080 | 0x30 = 0x00B0, which is OperandRegSx, but
  // stays 0x0080 once the flag is set.
  const uint16_t subKind = context.specificRegisterNamed ? 0 : SubKindOfRegister(number);
  return static_cast<uint16_t>(base | subKind);
}

// Accepts special register names just for the listed mnemonics of the active dialect, so that
// under other mnemonics the same text can still be read as an expression.
ErrorCode RecognizeSpecialRegister(std::string_view text, const OperandContext& context,
                                   uint16_t& code) {
  const bool eu = context.dialect == DialectEu;
  const bool listed = eu ? Contains(SpecialRegisterMnemonicsEu, context.upperMnemonic)
                         : Contains(SpecialRegisterMnemonics, context.upperMnemonic);
  if (!listed || text.size() > kMaxNameLength) {
    return ErrorCode::IllegalOperand;
  }
  const auto names =
      eu ? SpecialRegisterNames : SpecialRegisterNames.first(kSpecialRegisterNamesOutsideEu);
  code = FindOperandName(names, CopyUpper(text));
  return code == 0 ? ErrorCode::IllegalOperand : ErrorCode::Ok;
}

// Condition codes overlap the special registers (Z and SZ are both 0x1500). The two readings
// cannot clash, because no condition mnemonic is in a special register list.
ErrorCode RecognizeCondition(std::string_view text, const OperandContext& context, uint16_t& code) {
  if (!Contains(ConditionMnemonics, context.upperMnemonic) || text.size() > kMaxNameLength) {
    return ErrorCode::IllegalOperand;
  }
  code = FindOperandName(ConditionNames, CopyUpper(text));
  return code == 0 ? ErrorCode::IllegalOperand : ErrorCode::Ok;
}

// SX, SY or SZ named explicitly: a statement may do so only once.
ErrorCode NameSpecificRegister(uint16_t number, const OperandContext& context,
                               RecognizedRegister& out) {
  out.number = number;
  out.named = true;
  return context.specificRegisterNamed ? ErrorCode::IllegalRegisterNumber : ErrorCode::Ok;
}

// A leading # commits the text to being a register in this dialect: failures return
// IllegalRegisterNumber rather than IllegalOperand, so no later reading is tried.
ErrorCode RecognizeEuRegister(std::string_view text, const OperandContext& context,
                              RecognizedRegister& out) {
  if (text.size() >= kMaxNameLength) {
    return ErrorCode::IllegalRegisterNumber;
  }
  const RegisterName* name = FindRegisterName(kEuRegisterNames, CopyUpper(text));
  if (name == nullptr) {
    return ErrorCode::IllegalRegisterNumber;
  }
  return NameSpecificRegister(name->number, context, out);
}

ErrorCode RecognizeRegister(std::string_view text, const OperandContext& context,
                            RecognizedRegister& out) {
  if (context.dialect == DialectEu && text.starts_with('#')) {
    return RecognizeEuRegister(text, context, out);
  }
  if (!text.starts_with('$')) {
    return ErrorCode::IllegalOperand;
  }
  const std::string_view number = text.substr(1);
  // The limit counts the $ as well: the longest spelling, $(SX), has 5 characters.
  if (text.size() < kMaxNameLength) {
    const RegisterName* name = FindRegisterName(kSpecificRegisterNames, CopyUpper(number));
    if (name != nullptr) {
      return NameSpecificRegister(name->number, context, out);
    }
  }
  // A register written as a number, such as $30, leaves out.named false, yet RegisterKind still
  // gives it the sub-kind of SY unless the flag is set.
  ExprValue value;
  const ErrorCode result = Evaluate(number, context, value);
  if (result != ErrorCode::Ok) {
    return result;
  }
  // A register number decides the instruction form, so it must be known in
  // pass 1 already.
  if (value.kind == ExprUnresolved) {
    return ErrorCode::UndefinedLabel;
  }
  if (value.value > 31) {
    return ErrorCode::IllegalRegisterNumber;
  }
  out.number = value.value;
  return ErrorCode::Ok;
}

// Fills out only on Ok, so that after IllegalOperand the caller can try its next reading on an
// untouched result.
ErrorCode RecognizeRegisterAs(uint16_t base, std::string_view text, const OperandContext& context,
                              RecognizedOperand& out) {
  RecognizedRegister reg;
  const ErrorCode result = RecognizeRegister(text, context, reg);
  if (result == ErrorCode::Ok) {
    out.kind = RegisterKind(base, reg.number, context);
    out.value = reg.number;
    out.named = reg.named;
  }
  return result;
}

constexpr size_t kIndexPrefixLength = 4;
constexpr uint16_t kMaxIndexOffset = 255;

// Takes the text without its closing parenthesis but with the opening one, which the prefix names
// include. For "(IX+$31" the base is 0x0200 | 0x0080 and the kind 0x02B0; for a numeric offset the
// evaluator's kind is added to 0x0200 instead.
ErrorCode RecognizeIndexed(std::string_view inner, const OperandContext& context,
                           RecognizedOperand& out) {
  if (inner.size() < kIndexPrefixLength) {
    return ErrorCode::IllegalOperand;
  }
  const uint16_t prefix = FindOperandName(IndexPrefixNames, inner.substr(0, kIndexPrefixLength));
  if (prefix == 0) {
    return ErrorCode::IllegalOperand;
  }
  const std::string_view offset = inner.substr(kIndexPrefixLength);
  const ErrorCode result = RecognizeRegisterAs(prefix | OperandReg, offset, context, out);
  if (result != ErrorCode::IllegalOperand) {
    return result;
  }
  ExprValue value;
  const ErrorCode evaluated = Evaluate(offset, context, value);
  if (evaluated != ErrorCode::Ok) {
    return evaluated;
  }
  // The sign is part of the prefix, so the offset is a magnitude and 255 is the largest accepted
  // in either direction.
  if (value.value > kMaxIndexOffset) {
    return ErrorCode::OperandRangeOver;
  }
  out.kind = static_cast<uint16_t>(prefix + value.kind);
  out.value = value.value;
  return ErrorCode::Ok;
}

// ($n) and the index forms (IX+...), (IX-...), (IZ+...), (IZ-...).
ErrorCode RecognizeIndirect(std::string_view text, const OperandContext& context,
                            RecognizedOperand& out) {
  if (text.size() < 2 || !text.starts_with('(') || !text.ends_with(')')) {
    return ErrorCode::IllegalOperand;
  }
  const std::string_view inner = text.substr(0, text.size() - 1);
  // For "($5)" inner is "($5" and the register text "$5". A text such as "(5)" fits neither form
  // here and ends up as an expression.
  const ErrorCode result = RecognizeRegisterAs(OperandInd, inner.substr(1), context, out);
  if (result != ErrorCode::IllegalOperand) {
    return result;
  }
  return RecognizeIndexed(inner, context, out);
}

// The EU dialect writes the count of a multi-byte operation as L2 to L8.
bool IsEuLengthOperand(int position, std::string_view text, const OperandContext& context) {
  return context.dialect == DialectEu && (position == 2 || position == 3) && text.size() == 2 &&
         (text[0] == 'L' || text[0] == 'l') && text[1] >= '2' && text[1] <= '8';
}

}  // namespace

ErrorCode RecognizeOperand(int position, std::string_view text, const OperandContext& context,
                           RecognizedOperand& out, uint16_t& jumpSign) {
  out = {};
  if (text.empty()) {
    return ErrorCode::OperandNotEntry;
  }
  const std::string upper = CopyUpper(text);
  // The prefixes are tested on the upper-cased copy, but the evaluator gets the original text, so
  // the letter case of a label reaches it unchanged.
  if (upper.starts_with("JR ")) {
    return EvaluateInto(text.substr(3), context, out);
  }
  if (upper.starts_with("J.")) {
    return EvaluateInto(text.substr(2), context, out);
  }
  // These names come before expressions, so "JP C" takes C as the condition and not as a label.
  // Errors are dropped here and the text goes on to the later readings.
  if (position == 1) {
    uint16_t code = 0;
    if (RecognizeSpecialRegister(text, context, code) == ErrorCode::Ok ||
        RecognizeCondition(text, context, code) == ErrorCode::Ok) {
      out.kind = code;
      return ErrorCode::Ok;
    }
  }
  ErrorCode result = RecognizeRegisterAs(OperandReg, text, context, out);
  if (result != ErrorCode::IllegalOperand) {
    return result;
  }
  result = RecognizeIndirect(text, context, out);
  if (result != ErrorCode::IllegalOperand) {
    return result;
  }
  std::string_view rest = text;
  // The sign moves into jumpSign and only the rest is evaluated: "-5" gives 2 and the value 5. For
  // other operands jumpSign is not written, so the caller must set its starting value.
  if (context.upperMnemonic == "JR" && (rest.front() == '+' || rest.front() == '-')) {
    jumpSign = rest.front() == '+' ? 1 : 2;
    rest.remove_prefix(1);
  }
  // Has to precede the evaluator, which would otherwise get L4 as an expression; here it gives the
  // value 4.
  if (IsEuLengthOperand(position, rest, context)) {
    out.kind = ExprResolved;
    out.value = static_cast<uint16_t>(rest[1] - '0');
    return ErrorCode::Ok;
  }
  return EvaluateInto(rest, context, out);
}

}  // namespace hd61700
