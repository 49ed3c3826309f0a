#include "source/statement_processor.h"

#include "common/text_util.h"

namespace hd61700 {

StatementProcessor::StatementProcessor(SymbolList& symbols, ProcessorSettings settings)
    : symbols_(symbols), settings_(settings), counter_(settings.addressing) {}

bool StatementProcessor::OpenSource(const std::string& path, std::span<const RunFile> written) {
  dependencies_.clear();
  writtenFiles_ = written;
  if (!includes_.OpenMain(path)) {
    return false;
  }
  RecordDependency(path);
  return true;
}

bool StatementProcessor::StartPass(Pass pass) {
  everyEquLabelKnown_ = pass == Pass::Second && pass_ == Pass::First && firstPassDefinedEveryEqu_;
  firstPassDefinedEveryEqu_ = pass == Pass::First;
  pass_ = pass;
  conditions_.Reset();
  counter_.Reset();
  program_ = {};
  dialect_ = settings_.defaultDialect;
  level_ = settings_.defaultLevel;
  return pass == Pass::First || includes_.Rewind();
}

StatementResult StatementProcessor::ProcessStatement() {
  StatementResult result;
  result.address = counter_.Address();
  result.error = ProcessLine(result);
  if (result.error != ErrorCode::Ok) {
    firstPassDefinedEveryEqu_ = false;
  }
  result.listing = TakeListingNeed();
  return result;
}

// The line that starts a skipped block is listed once; the state then
// quietens for the rest of the block.
ListingNeed StatementProcessor::TakeListingNeed() {
  switch (conditions_.state) {
    case ConditionState::CondAssemble:
      return ListingNeed::Assembled;
    case ConditionState::CondSkipFirst:
      conditions_.state = ConditionState::CondSkipQuiet;
      return ListingNeed::SkipStart;
    case ConditionState::CondSkipQuiet:
      break;
  }
  return ListingNeed::Skipped;
}

ErrorCode StatementProcessor::ReadStatement(StatementResult& result) {
  statement_.Clear();
  const IncludeStack::Line line = includes_.ReadLine();
  result.line = line.where;
  if (includes_.LinesThisPass() > settings_.maxLinesPerPass) {
    return ErrorCode::TooManySourceLines;
  }
  if (line.result == SourceReader::LineTooLong) {
    return ErrorCode::LineTooLong;
  }
  if (line.result == SourceReader::NulByte) {
    return ErrorCode::NulByteInLine;
  }
  if (line.result == SourceReader::EndOfFile && line.text.empty()) {
    if (includes_.Depth() > 0) {
      includes_.Pop();
    } else {
      result.endOfSource = true;
    }
    return ErrorCode::Ok;
  }
  // A last line without line end is split like any other; the next read
  // reports the end of its file.
  return SplitStatement(line.text, statement_);
}

ErrorCode StatementProcessor::ProcessLine(StatementResult& result) {
  const ErrorCode read = ReadStatement(result);
  if (read != ErrorCode::Ok || result.endOfSource) {
    return read;
  }
  const std::string_view mnemonic = statement_.Field(0);
  if (statement_.HasField(0)) {
    const ConditionalCode conditional = FindConditional(mnemonic);
    if (conditional != ConditionalCode::NotConditional) {
      return ProcessConditional(conditional, statement_, conditions_, EvalContext{symbols_, pass_});
    }
  }
  if (conditions_.state != ConditionState::CondAssemble) {
    return ErrorCode::Ok;
  }
  if (statement_.label) {
    bool lineDone = false;
    const ErrorCode defined = DefineLabel(EqualsUpper(mnemonic, "EQU"), lineDone);
    if (defined != ErrorCode::Ok || lineDone) {
      return defined;
    }
  }
  if (!statement_.HasField(0)) {
    return ErrorCode::Ok;
  }
  result.kind = FindDirective(mnemonic);
  return CarryOutDirective(result);
}

ErrorCode StatementProcessor::DefineLabel(bool isEqu, bool& lineDone) {
  const std::string& label = *statement_.label;
  if (pass_ == Pass::First) {
    return DefineLabelFirstPass(label, isEqu, lineDone);
  }
  lineDone = isEqu;
  return isEqu ? DefineDeferredEqu(label) : ErrorCode::Ok;
}

ErrorCode StatementProcessor::DefineLabelFirstPass(const std::string& label, bool isEqu,
                                                   bool& lineDone) {
  const ErrorCode nameCheck = CheckSymbolName(label);
  if (nameCheck != ErrorCode::Ok) {
    return nameCheck;
  }
  if (!isEqu) {
    if (!program_.orgSeen) {
      return ErrorCode::OrgNotEntry;
    }
    return symbols_.InsertSymbol(label, counter_.Address(), SymbolType::Address);
  }
  lineDone = true;
  if (!statement_.HasField(1) || statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  const Evaluation evaluated = Evaluate(statement_.Field(1));
  if (evaluated.error != ErrorCode::Ok || !evaluated.value.resolved) {
    firstPassDefinedEveryEqu_ = false;
    return evaluated.error;
  }
  if (!settings_.definitions.empty()) {
    const PredefinedOverride override =
        ApplyPredefinedOverride(symbols_, settings_.definitions, label, evaluated.value.value);
    if (override.error != ErrorCode::Ok || override.labelPredefined) {
      firstPassDefinedEveryEqu_ = false;  // the label may still be undefined
      return override.error;
    }
  }
  return symbols_.InsertSymbol(label, evaluated.value.value, SymbolTypeOf(evaluated.value));
}

// An EQU whose expression named a symbol defined only later is defined when
// the second pass reaches it.
ErrorCode StatementProcessor::DefineDeferredEqu(const std::string& label) {
  if (everyEquLabelKnown_) {
    return ErrorCode::Ok;
  }
  if (symbols_.LookupSymbol(label).error == ErrorCode::Ok) {
    return ErrorCode::Ok;
  }
  const Evaluation evaluated = Evaluate(statement_.Field(1));
  if (evaluated.error != ErrorCode::Ok) {
    return evaluated.error;
  }
  if (symbols_.InsertSymbol(label, evaluated.value.value, SymbolTypeOf(evaluated.value)) !=
      ErrorCode::Ok) {
    return ErrorCode::LabelTypeMismatch;
  }
  return ErrorCode::Ok;
}

}  // namespace hd61700
