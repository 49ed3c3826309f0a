#include <algorithm>
#include <array>

#include "isa/encoder.h"
#include "isa/encoding_class.h"
#include "isa/instruction_table.h"
#include "isa/matcher.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxMnemonicLength = 5;

}  // namespace

// Matches the statement in both passes (its length moves the location
// counter) and encodes it in the second.
ErrorCode StatementProcessor::AssembleInstruction(StatementResult& result) {
  if (statement_.Field(0).size() > kMaxMnemonicLength) {
    return ErrorCode::OperationTypeMismatch;
  }
  if (!program_.orgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  if (statement_.HasField(kMaxOperands + 1)) {
    return ErrorCode::IllegalOperand;
  }
  std::array<std::string_view, kMaxOperands> operands{};
  const size_t count = statement_.fields.size() - 1;
  for (size_t j = 0; j < count; ++j) {
    operands[j] = statement_.Field(j + 1);
  }
  const InstructionFields fields{statement_.Field(0),
                                 std::span<const std::string_view>(operands).first(count),
                                 statement_.parenSplit};
  const MatchContext context{EvalContext{symbols_, pass_}, dialect_, level_, counter_.Value()};
  const InstructionMatch match = MatchStatement(fields, context);
  // A form found but out of room still shows its length in the listing.
  result.length = counter_.Occupied(match.length);
  if (match.error != ErrorCode::Ok) {
    return match.error;
  }
  counter_.Advance(match.length);
  if (match.kcForm && dialect_ == Dialect::Ai) {
    result.kcFormName = InstructionTable[match.entryIndex].Mnemonic();
  }
  if (pass_ == Pass::First) {
    return ErrorCode::Ok;
  }
  const EncodeInput input{match.entryIndex, match.values,  match.jumpSign,
                          result.address,   result.length, settings_.wordMode};
  const EncodedInstruction encoded = EncodeInstruction(input);
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), result.code.begin());
  if (encoded.error == ErrorCode::Ok) {
    CollectAddressReference(result, match.entryIndex, match.values, match.namesAddress);
  }
  return encoded.error;
}

// The address field of the chosen form, when its operand named an Address
// symbol.
void StatementProcessor::CollectAddressReference(StatementResult& result, uint16_t entryIndex,
                                                 std::span<const uint16_t> values,
                                                 std::span<const bool> namesAddress) const {
  const std::optional<AddressField> field =
      AddressFieldOf(InstructionTable[entryIndex].encodingClass);
  if (!field || !namesAddress[field->operand - 1]) {
    return;
  }
  result.addressReferences.Add(
      {static_cast<uint16_t>(result.address + field->byte), values[field->operand - 1]});
}

}  // namespace hd61700
