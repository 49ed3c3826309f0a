#include "isa/matcher.h"

#include "common/assembler_state.h"
#include "isa/instruction_table.h"
#include "isa/mnemonic_index.h"

namespace hd61700 {

namespace {

// The table's side of each comparison: positions 3 and 4 never hold a
// register, so only positions 1 and 2 keep the sub-kind.
constexpr std::array<uint16_t, 4> kEntryMasks{ExactKindMask, ExactKindMask, GenericKindMask,
                                              GenericKindMask};

bool Fits(const InstructionEntry& entry, const std::array<uint16_t, 5>& operandKinds,
          const std::array<uint16_t, 4>& masks) {
  for (size_t i = 0; i < masks.size(); ++i) {
    if ((entry.operandKinds[i] & kEntryMasks[i]) != (operandKinds[i + 1] & masks[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

ErrorCode MatchInstruction(const MnemonicInput& input, const std::array<uint16_t, 5>& operandKinds,
                           const std::array<uint16_t, 4>& masks, uint32_t& locationCounter,
                           MatchResult& result, bool& kcFormWarning) {
  const std::optional<std::string> name = TranslateMnemonic(input, kcFormWarning);
  if (!name) {
    return ErrorCode::OperationTypeMismatch;
  }
  const std::span<const uint16_t> entries = EntriesNamed(*name);
  if (entries.empty()) {
    return ErrorCode::OperationTypeMismatch;
  }
  for (const uint16_t index : entries) {
    const InstructionEntry& entry = InstructionTable[index];
    if (!Fits(entry, operandKinds, masks)) {
      continue;
    }
    result.entryIndex = index;
    result.length = entry.length;
    if (locationCounter + entry.length > kAddressSpace) {
      return ErrorCode::AssembleAddressOverflow;
    }
    locationCounter += entry.length;
    return ErrorCode::Ok;
  }
  return ErrorCode::IllegalOperand;
}

}  // namespace hd61700
