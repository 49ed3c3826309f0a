#include "common/text_util.h"
#include "isa/encoder.h"
#include "isa/matcher.h"
#include "isa/operand_kind.h"
#include "isa/operand_recognition.h"
#include "source/conditionals.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxMnemonicLength = 5;
constexpr size_t kMaxOperands = 4;

}  // namespace

ErrorCode StatementProcessor::Instruction() {
  if (statement_.Field(0).size() > kMaxMnemonicLength) {
    return ErrorCode::OperationTypeMismatch;
  }
  if (!state_.OrgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  if (statement_.HasField(kMaxOperands + 1)) {
    return ErrorCode::IllegalOperand;
  }
  const ErrorCode recognized = RecognizeOperands();
  if (recognized != ErrorCode::Ok) {
    return recognized;
  }
  return MatchWithAttempts();
}

// An empty operand (a trailing or doubled comma) ends the operand list.
ErrorCode StatementProcessor::RecognizeOperands() {
  const std::string mnemonic = CopyUpper(statement_.Field(0));
  for (size_t j = 1; j <= kMaxOperands && statement_.HasField(j); ++j) {
    std::string_view text = statement_.Field(j);
    if (j >= 2) {
      if (text.front() == ',') {
        text.remove_prefix(1);
      } else if (!(statement_.parenSplit && text.front() == '(')) {
        return ErrorCode::IllegalComma;
      }
    }
    EvalContext eval{symbols_, state_.PassNumber};
    const OperandContext context{mnemonic, state_.CurrentDialect, state_.SpecificRegisterNamed,
                                 eval};
    RecognizedOperand operand;
    const ErrorCode result =
        RecognizeOperand(static_cast<int>(j), text, context, operand, state_.JumpSign);
    if (result == ErrorCode::OperandNotEntry) {
      break;
    }
    if (result != ErrorCode::Ok) {
      return result;
    }
    if (state_.PassNumber != 0 && (operand.kind & 0x0F) == ExprUnresolved) {
      return ErrorCode::UndefinedLabel;
    }
    if (j == 2 && operand.named) {
      state_.OperandKinds[1] = GeneralRegisterKind(state_.OperandKinds[1]);
    }
    state_.SpecificRegisterNamed = state_.SpecificRegisterNamed || operand.named;
    state_.OperandKinds[j] = operand.kind;
    state_.OperandValues[j] = operand.value;
  }
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::MatchWithAttempts() {
  const MnemonicInput input{statement_.Field(0),    statement_.HasField(1), statement_.Field(1),
                            statement_.HasField(3), statement_.parenSplit,  state_.OperandKinds[1],
                            state_.CurrentDialect};
  ErrorCode result = ErrorCode::OperationTypeMismatch;
  for (const KindMasks& masks :
       MatchingAttempts(state_.SpecificRegisterNamed, state_.CurrentLevel)) {
    MatchResult match;
    result = MatchInstruction(input, state_.OperandKinds, masks, state_.LocationCounter, match,
                              state_.KcFormWarning);
    if (result == ErrorCode::Ok || result == ErrorCode::AssembleAddressOverflow) {
      state_.EntryIndex = match.entryIndex;
      state_.StatementLength = match.length;
    }
    if (result == ErrorCode::Ok) {
      break;
    }
  }
  return result;
}

ErrorCode StatementProcessor::EncodeStatement() {
  if (!statement_.HasField(0) ||
      FindConditional(CopyUpper(statement_.Field(0))) != NotConditional) {
    return ErrorCode::Ok;
  }
  switch (state_.StatementKind) {
    case KindStart:
      return state_.StartGiven && state_.StartAddress > state_.ExecuteAddress
                 ? ErrorCode::ExecuteAddressIllegal
                 : ErrorCode::Ok;
    case KindInstruction:
      break;
    default:
      return ErrorCode::Ok;
  }
  if (state_.StatementLength == 0) {
    return ErrorCode::Ok;
  }
  const EncodeInput input{state_.EntryIndex,       state_.OperandValues,   state_.JumpSign,
                          state_.StatementAddress, state_.StatementLength, wordMode_};
  return EncodeInstruction(input, state_.EmitBuffer);
}

}  // namespace hd61700
