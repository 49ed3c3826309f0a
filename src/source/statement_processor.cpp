#include "source/statement_processor.h"

#include "common/text_util.h"

namespace hd61700 {

StatementProcessor::StatementProcessor(AssemblerState& state, SymbolList& symbols,
                                       SourceReader& mainSource,
                                       std::span<const PredefinedSymbol> definitions, bool wordMode,
                                       std::ostream& console)
    : state_(state),
      symbols_(symbols),
      mainSource_(mainSource),
      definitions_(definitions),
      wordMode_(wordMode),
      console_(console) {}

void StatementProcessor::ResetPass() {
  conditions_.Reset();
  includes_.Reset();
}

ErrorCode StatementProcessor::ReadStatement() {
  state_.ClearStatement();
  statement_ = Statement{};
  const bool fromInclude = includes_.IncludeLevel() > 0;
  SourceReader& reader = fromInclude ? includes_.Innermost() : mainSource_;
  std::string line;
  const SourceReader::Result read = reader.FetchLine(line);
  if (read == SourceReader::LineTooLong) {
    return ErrorCode::LineTooLong;
  }
  if (read == SourceReader::EndOfFile && line.empty()) {
    if (fromInclude) {
      includes_.Pop();
      return ErrorCode::Ok;
    }
    return ErrorCode::EndOfSource;
  }
  // A last line without line end is split like any other; the next read
  // reports the end of its file.
  return SplitStatement(line, statement_);
}

ErrorCode StatementProcessor::ProcessStatement() {
  const ErrorCode read = ReadStatement();
  if (read != ErrorCode::Ok) {
    return read;
  }
  const std::string mnemonic = CopyUpper(statement_.Field(0));
  if (statement_.HasField(0)) {
    const uint16_t conditional = FindConditional(mnemonic);
    if (conditional != NotConditional) {
      EvalContext eval{symbols_, state_.PassNumber};
      return ProcessConditional(conditional, statement_, conditions_, eval);
    }
  }
  if (conditions_.ConditionState != CondAssemble) {
    return ErrorCode::Ok;
  }
  if (statement_.label) {
    bool lineDone = false;
    const ErrorCode defined = DefineLabel(lineDone);
    if (defined != ErrorCode::Ok || lineDone) {
      return defined;
    }
  }
  if (!statement_.HasField(0)) {
    return ErrorCode::Ok;
  }
  state_.StatementKind = FindDirective(mnemonic);
  return CarryOutDirective(state_.StatementKind);
}

ErrorCode StatementProcessor::DefineLabel(bool& lineDone) {
  const std::string& label = *statement_.label;
  const bool isEqu = CopyUpper(statement_.Field(0)) == "EQU";
  if (state_.PassNumber == 0) {
    return DefineLabelPass1(label, isEqu, lineDone);
  }
  lineDone = isEqu;
  return isEqu ? DefineDeferredEqu(label) : ErrorCode::Ok;
}

ErrorCode StatementProcessor::DefineLabelPass1(const std::string& label, bool isEqu,
                                               bool& lineDone) {
  const ErrorCode nameCheck = CheckSymbolName(label);
  if (nameCheck != ErrorCode::Ok) {
    return nameCheck;
  }
  if (!isEqu) {
    if (!state_.OrgSeen) {
      return ErrorCode::OrgNotEntry;
    }
    return symbols_.InsertSymbol(label, static_cast<uint16_t>(state_.LocationCounter), Address);
  }
  lineDone = true;
  if (!statement_.HasField(1) || statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  ExprValue value;
  bool relocatable = false;
  const ErrorCode evaluated = Evaluate(statement_.Field(1), value, relocatable);
  if (evaluated != ErrorCode::Ok || value.kind == ExprUnresolved) {
    return evaluated;
  }
  if (!definitions_.empty()) {
    const int override = ApplyPredefinedOverride(symbols_, definitions_, label, value.value);
    if (override == 1) {
      return ErrorCode::Ok;
    }
    if (override != 0) {
      return static_cast<ErrorCode>(override);
    }
  }
  return symbols_.InsertSymbol(label, value.value, relocatable ? Address : Constant);
}

// An EQU whose expression named a symbol defined only later is defined when
// pass 2 reaches it.
ErrorCode StatementProcessor::DefineDeferredEqu(const std::string& label) {
  bool unused = false;
  uint16_t known = 0;
  if (symbols_.LookupSymbol(label, known, false, unused) == ErrorCode::Ok) {
    return ErrorCode::Ok;
  }
  ExprValue value;
  bool relocatable = false;
  const ErrorCode evaluated = Evaluate(statement_.Field(1), value, relocatable);
  if (evaluated != ErrorCode::Ok) {
    return evaluated;
  }
  if (symbols_.InsertSymbol(label, value.value, relocatable ? Address : Constant) !=
      ErrorCode::Ok) {
    return ErrorCode::LabelTypeMismatch;
  }
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::Evaluate(std::string_view text, ExprValue& value, bool& relocatable) {
  EvalContext eval{symbols_, state_.PassNumber, state_.StatementKind == KindOrg};
  const ErrorCode result = EvaluateExpression(text, eval, value);
  relocatable = eval.relocatableFlag;
  return result;
}

ErrorCode StatementProcessor::Evaluate(std::string_view text, ExprValue& value) {
  bool relocatable = false;
  return Evaluate(text, value, relocatable);
}

}  // namespace hd61700
