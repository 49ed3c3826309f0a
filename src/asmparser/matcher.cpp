#include "asmparser/matcher.h"

#include <bit>
#include <string>

#include "asmparser/mnemonic_index.h"
#include "common/addressing.h"
#include "mc/instruction_table.h"

namespace hd61700 {

namespace {

// The table's side of each comparison: positions 3 and 4 never hold a
// register, so only positions 1 and 2 keep the sub-kind.
constexpr KindMasks kEntryMasks{ExactKindMask, ExactKindMask, GenericKindMask, GenericKindMask};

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
  return std::bit_cast<uint64_t>(kinds);
}

bool Fits(const InstructionEntry& entry, uint64_t maskedOperands) {
  constexpr uint64_t kEntryMaskWord = KindWord(kEntryMasks);
  return (KindWord(entry.operandKinds) & kEntryMaskWord) == maskedOperands;
}

struct Attempt {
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
      const bool fits = Addressing::Fits(locationCounter, entry.length);
      return {fits ? ErrorCode::Ok : ErrorCode::AssembleAddressOverflow, index};
    }
  }
  return {};
}

}  // namespace

Fault UnknownMnemonic(std::string_view mnemonic, Dialect dialect) {
  return {ErrorCode::OperationTypeMismatch,
          "unknown mnemonic " + std::string(mnemonic) + " in the " +
              std::string(DialectName(dialect)) + " dialect",
          mnemonic};
}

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
    if (attempt.error != ErrorCode::IllegalOperand) {
      match.instruction.entryIndex = attempt.entryIndex;
      match.length = InstructionTable[attempt.entryIndex].length;
    }
    if (attempt.error == ErrorCode::Ok) {
      break;
    }
  }
  return match;
}

}  // namespace hd61700
