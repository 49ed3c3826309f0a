/*
 * Turns the operand fields of one instruction into kinds, values and flags. RecognizeOperands
 * walks the fields from left to right, drops their commas with OperandText and hands each text to
 * RecognizeOperand, where ClassifyOperand tries the recognizers from the most specific form down
 * to a plain expression. What links the operands is whether SX, SY or SZ has been named so far: it
 * travels in the OperandContext and changes how later registers are classified, so the fields must
 * be taken in order. The first error ends the walk, leaving the operands before it in the result.
 */
#include "asmparser/operand_recognition.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "common/named_code.h"
#include "common/text_util.h"
#include "mc/operand_kind.h"
#include "mc/operand_names.h"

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

// `named` tells "$SX" from "$31": both give number 31, but only the first counts as naming SX for
// the rest of the statement.
struct RecognizedRegister {
  uint16_t number = 0;
  bool named = false;
  bool namesAddress = false;  // the number's expression named an address
};

// The mnemonics whose operand 1 may name a special register or a condition,
// packed to be compared with a statement's packed mnemonic.
constexpr auto kSpecialRegisterMnemonics = PackEach(SpecialRegisterMnemonics);
// In the EU dialect this list replaces the one above; the two are not searched together.
constexpr auto kSpecialRegisterMnemonicsEu = PackEach(SpecialRegisterMnemonicsEu);
constexpr auto kConditionMnemonics = PackEach(ConditionMnemonics);
// The one mnemonic whose operand may carry a leading "+" or "-" as a jump sign.
constexpr uint64_t kJr = PackUpper("JR");

template <size_t N>
bool Contains(const std::array<uint64_t, N>& list, uint64_t packedMnemonic) {
  return std::find(list.begin(), list.end(), packedMnemonic) != list.end();
}

// The register named `text`, in either case.
template <size_t N>
const RegisterName* FindRegisterName(const RegisterName (&names)[N], std::string_view text) {
  // The result points into the static table, so it stays valid after the call; nullptr stands for
  // no match.
  const auto found =
      std::find_if(std::begin(names), std::end(names),
                   [text](const RegisterName& r) { return EqualsUpper(text, r.name); });
  return found == std::end(names) ? nullptr : found;
}

// Every field but the error keeps its default, `resolved` being true, so callers must look at the
// error before anything else.
RecognizedOperand Failed(Fault error) {
  RecognizedOperand operand;
  operand.error = std::move(error);
  return operand;
}

// A value outside `low` to `high`, with both named.
Fault OutOfRange(ErrorCode code, std::string_view what, uint16_t value, uint16_t low, uint16_t high,
                 std::string_view text) {
  // The precision in "%.*s" is needed because a string_view need not end in a NUL. Offset 256
  // reads "index offset 256 is outside 0 to 255".
  return {code,
          Format("%.*s %u is outside %u to %u", static_cast<int>(what.size()), what.data(), value,
                 low, high),
          text};
}

// An undefined symbol is no error here: the operand comes back with `resolved` false, and
// RecognizeOperands refuses it only in the second pass, so that pass 1 can go on past forward
// references.
RecognizedOperand Immediate(std::string_view text, const OperandContext& context) {
  Evaluation evaluated = EvaluateExpression(text, context.eval);
  if (evaluated.error.Failed()) {
    return Failed(std::move(evaluated.error));
  }
  const ExprValue& value = evaluated.value;
  return {.error = {},
          .kind = OperandKind::Immediate,
          .value = value.value,
          .resolved = value.resolved,
          .namesAddress = value.namesAddress};
}

// The kind of register `number` in the form `base` (reg, ind or an index
// form): once a statement has named SX, SY or SZ, every register is general.
uint16_t RegisterKind(uint16_t base, uint16_t number, const OperandContext& context) {
  // The operand that does the naming still gets its own sub kind, as the context holds only what
  // earlier operands named. After "$SX", a later "$31" gets sub kind 0 and keeps `base` unchanged.
  const uint16_t subKind = context.specificRegisterNamed ? 0 : SubKindOfRegister(number);
  return static_cast<uint16_t>(base | subKind);
}

// The code of a special register named in operand 1, or 0.
uint16_t SpecialRegisterCode(std::string_view text, const OperandContext& context) {
  const bool eu = context.dialect == Dialect::Eu;
  const bool listed = eu ? Contains(kSpecialRegisterMnemonicsEu, context.mnemonic)
                         : Contains(kSpecialRegisterMnemonics, context.mnemonic);
  // The length test spares longer texts the upper-case copy. A result of 0 means no match, so the
  // caller goes on to the condition names.
  if (!listed || text.size() > kMaxNameLength) {
    return 0;
  }
  const std::string upper = CopyUpper(text);
  const uint16_t code = FindOperandName(SpecialRegisterNames, upper);
  // The EU dialect looks in the common names first and adds its own only when those have no match.
  return code != 0 || !eu ? code : FindOperandName(EuSpecialRegisterNames, upper);
}

// The code of a condition named in operand 1, or 0.
uint16_t ConditionCode(std::string_view text, const OperandContext& context) {
  if (!Contains(kConditionMnemonics, context.mnemonic) || text.size() > kMaxNameLength) {
    return 0;
  }
  return FindOperandName(ConditionNames, CopyUpper(text));
}

// SX, SY or SZ named explicitly: a statement may do so only once.
Fault NameSpecificRegister(uint16_t number, const OperandContext& context,
                           RecognizedRegister& out) {
  out.number = number;
  out.named = true;
  // The error is not IllegalOperand, so "$SX,$SY" stops at the second name instead of being tried
  // as another form.
  return context.specificRegisterNamed ? ErrorCode::IllegalRegisterNumber : ErrorCode::Ok;
}

// A leading "#" commits the text to being a register: an unknown name such as "#3" is
// IllegalRegisterNumber, which keeps it from being tried as an expression.
Fault RecognizeEuRegister(std::string_view text, const OperandContext& context,
                          RecognizedRegister& out) {
  if (text.size() >= kMaxNameLength) {
    return ErrorCode::IllegalRegisterNumber;
  }
  const RegisterName* name = FindRegisterName(kEuRegisterNames, text);
  if (name == nullptr) {
    return ErrorCode::IllegalRegisterNumber;
  }
  return NameSpecificRegister(name->number, context, out);
}

// Only a text starting with "$" (or, in the EU dialect, "#") can name a
// register, so that most operands skip register recognition at once.
bool MayNameRegister(std::string_view text, const OperandContext& context) {
  return text.starts_with('$') || (context.dialect == Dialect::Eu && text.starts_with('#'));
}

Fault RecognizeRegister(std::string_view text, const OperandContext& context,
                        RecognizedRegister& out) {
  if (!MayNameRegister(text, context)) {
    return ErrorCode::IllegalOperand;
  }
  if (text.starts_with('#')) {
    return RecognizeEuRegister(text, context, out);
  }
  const std::string_view number = text.substr(1);
  // The longest spelling with its "$", "$(SX)", has five characters, so longer texts go straight
  // to the expression.
  if (text.size() < kMaxNameLength) {
    const RegisterName* name = FindRegisterName(kSpecificRegisterNames, number);
    if (name != nullptr) {
      return NameSpecificRegister(name->number, context, out);
    }
  }
  Evaluation evaluated = EvaluateExpression(number, context.eval);
  if (evaluated.error.Failed()) {
    return std::move(evaluated.error);
  }
  const ExprValue& value = evaluated.value;
  // A register number decides the instruction form, so it must be known in
  // pass 1 already.
  if (!value.resolved) {
    return NotYetDefined(evaluated);
  }
  if (value.value > kMaxRegister) {
    return OutOfRange(ErrorCode::IllegalRegisterNumber, "register number", value.value, 0,
                      kMaxRegister, number);
  }
  // `named` stays false here, so "$31" does not use up the statement's one explicit naming, though
  // its number is that of SX.
  out.number = value.value;
  out.namesAddress = value.namesAddress;
  return ErrorCode::Ok;
}

// `base` says where the register stands: plain, in parentheses, or as the offset of an index form.
// `resolved` can keep its default, since RecognizeRegister fails on a number not yet known.
RecognizedOperand RecognizeRegisterAs(uint16_t base, std::string_view text,
                                      const OperandContext& context) {
  RecognizedRegister reg;
  Fault result = RecognizeRegister(text, context, reg);
  if (result.Failed()) {
    return Failed(std::move(result));
  }
  return {.error = {},
          .kind = RegisterKind(base, reg.number, context),
          .value = reg.number,
          .named = reg.named,
          .namesAddress = reg.namesAddress};
}

// Counts the opening parenthesis, as in "(IX+".
constexpr size_t kIndexPrefixLength = 4;
constexpr uint16_t kMaxIndexOffset = 255;

// `inner` still has its opening parenthesis but not the closing one: "(IX+$SX)" arrives as
// "(IX+$SX", which splits into the prefix "(IX+" and the offset "$SX".
RecognizedOperand RecognizeIndexed(std::string_view inner, const OperandContext& context) {
  if (inner.size() < kIndexPrefixLength) {
    return Failed(ErrorCode::IllegalOperand);
  }
  const uint16_t prefix = FindOperandName(IndexPrefixNames, inner.substr(0, kIndexPrefixLength));
  if (prefix == 0) {
    return Failed(ErrorCode::IllegalOperand);
  }
  const std::string_view offset = inner.substr(kIndexPrefixLength);
  const RecognizedOperand reg = RecognizeRegisterAs(prefix | OperandKind::Reg, offset, context);
  // IllegalOperand means that the offset does not start like a register, so it is read as a
  // number; a faulty register is reported as it is.
  if (reg.error != ErrorCode::IllegalOperand) {
    return reg;
  }
  RecognizedOperand number = Immediate(offset, context);
  if (number.error == ErrorCode::Ok && number.value > kMaxIndexOffset) {
    return Failed(OutOfRange(ErrorCode::OperandRangeOver, "index offset", number.value, 0,
                             kMaxIndexOffset, offset));
  }
  // Replaces the plain immediate kind, which would otherwise lose the index register and the sign.
  number.kind = static_cast<uint16_t>(prefix | OperandKind::Immediate);
  return number;
}

// ($n) and the index forms (IX+...), (IX-...), (IZ+...), (IZ-...).
RecognizedOperand RecognizeIndirect(std::string_view text, const OperandContext& context) {
  if (text.size() < 2 || !text.starts_with('(') || !text.ends_with(')')) {
    return Failed(ErrorCode::IllegalOperand);
  }
  // Only the closing parenthesis goes, because the index prefixes are matched with the opening
  // one; the register attempt skips that itself.
  const std::string_view inner = text.substr(0, text.size() - 1);
  const RecognizedOperand reg = RecognizeRegisterAs(OperandKind::Ind, inner.substr(1), context);
  if (reg.error != ErrorCode::IllegalOperand) {
    return reg;
  }
  return RecognizeIndexed(inner, context);
}

// The EU dialect writes the count of a multi-byte operation as L2 to L8.
bool IsEuLengthOperand(int position, std::string_view text, const OperandContext& context) {
  // "L4" becomes the number 4 in ClassifyOperand, while "L1" and "L9" are left to the expression
  // evaluator.
  return context.dialect == Dialect::Eu && (position == 2 || position == 3) && text.size() == 2 &&
         (text[0] == 'L' || text[0] == 'l') && text[1] >= '2' && text[1] <= '8';
}

// The order of the attempts decides: names in operand 1 come before expressions, so a listed name
// wins over a symbol spelt alike. `text` must not be empty, as its first character is read below;
// RecognizeOperand sees to that.
RecognizedOperand ClassifyOperand(int position, std::string_view text,
                                  const OperandContext& context) {
  if (StartsWithUpper(text, "JR ")) {
    return Immediate(text.substr(3), context);
  }
  if (StartsWithUpper(text, "J.")) {
    return Immediate(text.substr(2), context);
  }
  if (position == 1) {
    const uint16_t special = SpecialRegisterCode(text, context);
    const uint16_t code = special != 0 ? special : ConditionCode(text, context);
    if (code != 0) {
      // A special register or condition is told by its kind alone; the value stays 0.
      return {.error = {}, .kind = code};
    }
  }
  if (MayNameRegister(text, context)) {
    RecognizedOperand reg = RecognizeRegisterAs(OperandKind::Reg, text, context);
    if (reg.error != ErrorCode::IllegalOperand) {
      return reg;
    }
  }
  // Parentheses may also just group an expression: "(5)" is neither a register nor an index form,
  // so it falls through and is evaluated whole.
  if (text.starts_with('(')) {
    RecognizedOperand indirect = RecognizeIndirect(text, context);
    if (indirect.error != ErrorCode::IllegalOperand) {
      return indirect;
    }
  }
  RecognizedOperand operand;
  std::string_view rest = text;
  JumpSign sign = JumpSign::None;
  // The sign is taken off before evaluation, so "JR -5" yields the value 5 with
  // JumpSign::Backward. Under other mnemonics it stays part of the expression.
  if (context.mnemonic == kJr && (rest.front() == '+' || rest.front() == '-')) {
    sign = rest.front() == '+' ? JumpSign::Forward : JumpSign::Backward;
    rest.remove_prefix(1);
  }
  if (IsEuLengthOperand(position, rest, context)) {
    operand = {
        .error = {}, .kind = OperandKind::Immediate, .value = static_cast<uint16_t>(rest[1] - '0')};
  } else {
    operand = Immediate(rest, context);
  }
  // Set last, because both branches above replace the whole operand.
  operand.jumpSign = sign;
  return operand;
}

}  // namespace

RecognizedOperand RecognizeOperand(int position, std::string_view text,
                                   const OperandContext& context) {
  if (text.empty()) {
    return Failed(ErrorCode::OperandNotEntry);
  }
  RecognizedOperand operand = ClassifyOperand(position, text, context);
  operand.error = std::move(operand.error).At(text);
  return operand;
}

std::optional<std::string_view> OperandText(std::string_view field, size_t position,
                                            bool parenthesisSplit) {
  if (position < 2) {
    return field;
  }
  // A field holding only a comma gives an empty text, not nullopt, and so ends the operand list in
  // RecognizeOperands.
  if (field.starts_with(',')) {
    return field.substr(1);
  }
  if (parenthesisSplit && field.starts_with('(')) {
    return field;
  }
  return std::nullopt;
}

RecognizedOperands RecognizeOperands(std::span<const std::string_view> fields, bool parenSplit,
                                     std::string_view mnemonic, Dialect dialect, EvalContext eval) {
  RecognizedOperands out;
  const uint64_t packedMnemonic = PackUpper(mnemonic);
  // The bound on `j` also keeps `j - 1` within the arrays of RecognizedOperands.
  for (size_t j = 1; j <= fields.size() && j <= kMaxOperands; ++j) {
    const std::optional<std::string_view> text = OperandText(fields[j - 1], j, parenSplit);
    if (!text) {
      out.error = Fault(ErrorCode::IllegalComma).At(fields[j - 1]);
      return out;
    }
    // Built anew for each operand, since specificRegisterNamed may have changed in the round
    // before. It refers to the parameter `eval`, which outlives it.
    const OperandContext context{packedMnemonic, dialect, out.specificRegisterNamed, eval};
    RecognizedOperand operand = RecognizeOperand(static_cast<int>(j), *text, context);
    if (operand.error == ErrorCode::OperandNotEntry) {
      break;
    }
    if (operand.error.Failed()) {
      out.error = std::move(operand.error);
      return out;
    }
    if (eval.pass == Pass::Second && !operand.resolved) {
      out.error = Fault(ErrorCode::UndefinedLabel).At(*text);
      return out;
    }
    // Once operand 2 names SX, SY or SZ, operand 1 may only be general.
    if (j == 2 && operand.named) {
      // Operand 1 was classified before the name was seen: in "$31,$SX" it first got the sub kind
      // of register 31. It cannot itself be a named one, as operand 2 would then have failed.
      // Operands after the name need no such correction, because the context tells them.
      out.kinds[0] = GeneralRegisterKind(out.kinds[0]);
    }
    out.specificRegisterNamed = out.specificRegisterNamed || operand.named;
    // Tested so that a later operand without a sign does not erase one already found.
    if (operand.jumpSign != JumpSign::None) {
      out.jumpSign = operand.jumpSign;
    }
    out.kinds[j - 1] = operand.kind;
    out.values[j - 1] = operand.value;
    out.namesAddress[j - 1] = operand.namesAddress;
    out.count = j;
  }
  return out;
}

}  // namespace hd61700
