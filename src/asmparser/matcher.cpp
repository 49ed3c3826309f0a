/*
 * Chooses the instruction table entry for a statement by comparing operand kinds under masks. The
 * operands are recognised first, because the mnemonic's translation reads the kind of operand 1;
 * the translated name then gives the candidate entries. Each attempt scans those candidates in
 * table order with its own masks, from the most specific to the most general. When the last
 * attempt finds nothing, the candidates are read once more to explain which operand is at fault
 * and which forms exist.
 */
#include "asmparser/matcher.h"

#include <bit>
#include <string>

#include "asmparser/mnemonic_index.h"
#include "asmparser/operand_forms.h"
#include "common/addressing.h"
#include "common/text_util.h"
#include "mc/instruction_table.h"

namespace hd61700 {

namespace {

// The table's side of each comparison: positions 3 and 4 never hold a
// register, so only positions 1 and 2 keep the sub-kind.
constexpr KindMasks kEntryMasks{ExactKindMask, ExactKindMask, GenericKindMask, GenericKindMask};

// Both masks clear bits 0 to 2; G also clears bits 4 to 6, the sub-kind that tells one register
// form from another.
constexpr uint16_t E = ExactKindMask;
constexpr uint16_t G = GenericKindMask;
constexpr std::array<KindMasks, 1> kNamedAttempts{{{E, E, G, G}}};
constexpr std::array<KindMasks, 4> kLevelOneAttempts{{
    {E, E, G, G},
    {G, E, G, G},
    {E, G, G, G},
    {G, G, G, G},
}};
constexpr std::array<KindMasks, 1> kLevelZeroAttempts{{{G, G, G, G}}};

// The four kinds (or masks) as one word, so that an entry is compared with
// the statement in a single step; both sides are packed alike.
constexpr uint64_t KindWord(const std::array<uint16_t, kMaxOperands>& kinds) {
  // The cast compiles only while the kinds fill exactly 64 bits, that is four operands of 16 bits.
  return std::bit_cast<uint64_t>(kinds);
}

// The entry keeps its sub-kind in positions 1 and 2 whatever the attempt's masks are. An entry
// with bit 0x0010 set there fits an operand with the same sub-kind under E, but under G the
// operand's bit is cleared and the entry's is not, so a relaxed attempt reaches only entries
// without a sub-kind.
bool Fits(const InstructionEntry& entry, uint64_t maskedOperands) {
  constexpr uint64_t kEntryMaskWord = KindWord(kEntryMasks);
  return (KindWord(entry.operandKinds) & kEntryMaskWord) == maskedOperands;
}

struct Attempt {
  // The default stands for "no entry fits"; entryIndex means something only with another code.
  ErrorCode error = ErrorCode::IllegalOperand;
  uint16_t entryIndex = 0;
};

// The first entry that fits under `masks`, checked against the room left.
Attempt TryAttempt(std::span<const uint16_t> entries,
                   const std::array<uint16_t, kMaxOperands>& operandKinds, const KindMasks& masks,
                   uint32_t locationCounter) {
  const uint64_t maskedOperands = KindWord(operandKinds) & KindWord(masks);
  for (const uint16_t index : entries) {
    const InstructionEntry& entry = InstructionTable[index];
    if (Fits(entry, maskedOperands)) {
      // The first fitting entry ends the scan even when it overflows; later entries are not tried
      // for a shorter form.
      const bool fits = Addressing::Fits(locationCounter, entry.length);
      return {fits ? ErrorCode::Ok : ErrorCode::AssembleAddressOverflow, index};
    }
  }
  return {};
}

// No form of the mnemonic takes the operands: the first operand no form
// takes where it stands, and the forms there are.
Fault NoFittingForm(const InstructionFields& fields, std::span<const uint16_t> entries,
                    std::span<const uint16_t> kinds) {
  const std::string mnemonic = CopyUpper(fields.mnemonic);
  const std::string forms = "; " + mnemonic + " takes: " + FormsText(mnemonic, entries);
  const size_t count = fields.operands.size();
  const OperandMismatch mismatch = MismatchedOperand(entries, kinds, count);
  switch (mismatch.reason) {
    case OperandMismatch::TooFew:
      // The fault points at the last operand written, or at the mnemonic when there is none.
      return {ErrorCode::IllegalOperand, mnemonic + " needs more operands" + forms,
              count == 0 ? fields.mnemonic : fields.operands[count - 1]};
    case OperandMismatch::TooMany:
      return {ErrorCode::IllegalOperand, "too many operands for " + mnemonic + forms,
              fields.operands[mismatch.operand]};
    case OperandMismatch::Combination:
      // Operand 0 exists here, since a statement without operands is reported as TooFew.
      return {ErrorCode::IllegalOperand,
              "no form of " + mnemonic + " takes these operands together" + forms,
              fields.operands[0]};
    case OperandMismatch::Operand:
      break;
  }
  const std::string_view field = fields.operands[mismatch.operand];
  const std::string_view operand =
      OperandText(field, mismatch.operand + 1, fields.parenSplit).value_or(field);
  // An empty operand has no text to quote, so the message gives its number, counted from 1.
  if (operand.empty()) {
    return {ErrorCode::IllegalOperand,
            Format("operand %zu of %s is empty", mismatch.operand + 1, mnemonic.c_str()) + forms,
            field};
  }
  return {ErrorCode::IllegalOperand,
          "illegal operand " + std::string(operand) + " for " + mnemonic + forms, operand};
}

}  // namespace

Fault UnknownMnemonic(std::string_view mnemonic, Dialect dialect) {
  return {ErrorCode::OperationTypeMismatch,
          "unknown mnemonic " + std::string(mnemonic) + " in the " +
              std::string(DialectName(dialect)) + " dialect",
          mnemonic};
}

// The level has no say once a specific register was named. The spans view constants of this file,
// so they stay valid after the return.
std::span<const KindMasks> MatchingAttempts(bool specificRegisterNamed, uint8_t level) {
  if (specificRegisterNamed) {
    return kNamedAttempts;
  }
  return level != 0 ? std::span<const KindMasks>(kLevelOneAttempts) : kLevelZeroAttempts;
}

MatchResult MatchStatement(const InstructionFields& fields, const MatchContext& context) {
  MatchResult match;
  const RecognizedOperands operands = RecognizeOperands(
      fields.operands, fields.parenSplit, fields.mnemonic, context.dialect, context.eval);
  // An operand fault is reported before the mnemonic is looked up, so it hides an unknown name.
  if (operands.error.Failed()) {
    match.error = operands.error;
    return match;
  }
  match.instruction.values = operands.values;
  match.instruction.namesAddress = operands.namesAddress;
  match.instruction.jumpSign = operands.jumpSign;

  const MnemonicInput input{fields.mnemonic,
                            !fields.operands.empty(),
                            fields.operands.empty() ? std::string_view() : fields.operands[0],
                            fields.operands.size() >= 3,
                            fields.parenSplit,
                            operands.kinds[0],
                            context.dialect};
  const TranslatedMnemonic translated = TranslateMnemonic(input);
  match.instruction.kcForm = translated.kcForm;
  const std::span<const uint16_t> entries =
      translated.name ? EntriesNamed(*translated.name) : std::span<const uint16_t>();
  if (entries.empty()) {
    match.error = UnknownMnemonic(fields.mnemonic, context.dialect);
    return match;
  }
  for (const KindMasks& masks : MatchingAttempts(operands.specificRegisterNamed, context.level)) {
    const Attempt attempt = TryAttempt(entries, operands.kinds, masks, context.locationCounter);
    match.error = attempt.error;
    // The entry and length are recorded for an overflow too, but only Ok ends the loop; after an
    // overflow the next attempt still runs and its error replaces this one.
    if (attempt.error != ErrorCode::IllegalOperand) {
      match.instruction.entryIndex = attempt.entryIndex;
      match.length = InstructionTable[attempt.entryIndex].length;
    }
    if (attempt.error == ErrorCode::Ok) {
      break;
    }
  }
  // The message is built after the loop, from the unmasked kinds, so that attempts which merely
  // lead to the next one cost no text.
  if (match.error == ErrorCode::IllegalOperand) {
    match.error = NoFittingForm(fields, entries, operands.kinds);
  }
  return match;
}

}  // namespace hd61700
