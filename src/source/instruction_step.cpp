#include <algorithm>
#include <array>
#include <utility>

#include "asmparser/line_assembly.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxMnemonicLength = 5;

}  // namespace

// Matches the statement in both passes (its length moves the location
// counter) and encodes it in the second.
Fault StatementProcessor::AssembleInstruction(StatementResult& result) {
  if (statement_.Field(0).size() > kMaxMnemonicLength) {
    return UnknownMnemonic(statement_.Field(0), dialect_);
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
  const MatchContext context{ExpressionContext(), dialect_, level_, counter_.Value()};
  AssembledLine line = AssembleInstructionLine(fields, context, counter_.Units());
  // A form found but out of room still shows its length in the listing.
  result.length = line.length;
  if (!line.matched) {
    return std::move(line.error);
  }
  const ErrorCode advanced = counter_.Advance(line.instruction.Entry().length);
  if (advanced != ErrorCode::Ok) {
    return advanced;
  }
  if (line.instruction.kcForm && dialect_ == Dialect::Ai) {
    result.kcFormName = line.instruction.Entry().Mnemonic();
  }
  std::copy(line.bytes.begin(), line.bytes.end(), result.code.begin());
  if (line.addressReference) {
    result.addressReferences.Add(*line.addressReference);
  }
  return std::move(line.error);
}

}  // namespace hd61700
