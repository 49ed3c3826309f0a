#include "source/statement_processor.h"

#include "common/text_util.h"
#include "expr/local_names.h"

namespace hd61700 {

StatementProcessor::StatementProcessor(SymbolList& symbols, ProcessorSettings settings)
    : symbols_(symbols),
      settings_(settings),
      counter_(settings.addressing),
      definitionUsed_(settings.definitions.size(), false) {}

bool StatementProcessor::OpenSource(const std::string& path, std::span<const RunFile> written) {
  dependencies_.clear();
  writtenFiles_ = written;
  if (!includes_.OpenMain(*settings_.files, path)) {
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
  scope_.clear();
  localLabels_.clear();
  if (pass == Pass::First) {
    definitionAnswers_.clear();
    firstPassSizes_.clear();
  }
  definitionAnswersRead_ = 0;
  firstPassSizesRead_ = 0;
  macros_.Clear();
  definition_.reset();
  callerScopes_.clear();
  expansionsThisPass_ = 0;
  return pass == Pass::First || includes_.Rewind();
}

StatementResult StatementProcessor::ProcessStatement() {
  StatementResult result;
  result.address = counter_.Address();
  const uint32_t before = counter_.Value();
  result.error = ProcessLine(result);
  if (result.error.Failed()) {
    firstPassDefinedEveryEqu_ = false;
    result.error = WithSuggestion(std::move(result.error));
    result.column = ColumnOf(statement_, result.error.at);
  }
  result.listing = TakeListingNeed();
  if (settings_.keepSizes) {
    KeepFirstPassSize(result, before);
  }
  return result;
}

// The second pass takes the same branches, so its statements come in the
// first pass's order; one that fails in either pass ends where it ended in
// the first pass, its bytes filled (one the first pass failed stays failed,
// already reported). A statement that is not where the first pass had it
// is left as it is.
void StatementProcessor::KeepFirstPassSize(StatementResult& result, uint32_t before) {
  if (pass_ == Pass::First) {
    const uint32_t filled =
        result.error.Failed()
            ? counter_.ByteEnd() - std::min(counter_.ByteEnd(), counter_.Units().BytesOf(before))
            : result.length;
    firstPassSizes_.push_back({result.line, before, counter_.Value(), filled, result.error.code});
    return;
  }
  if (firstPassSizesRead_ >= firstPassSizes_.size()) {
    return;
  }
  const StatementSize& first = firstPassSizes_[firstPassSizesRead_++];
  if ((!result.error.Failed() && first.error == ErrorCode::Ok) ||
      first.line.source != result.line.source || first.line.number != result.line.number ||
      first.before != before) {
    return;
  }
  if (!result.error.Failed()) {
    result.error = first.error;
  }
  counter_.Restore(first.after);
  result.length = first.length;
  result.FillFailed();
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

StatementProcessor::LineRead StatementProcessor::ReadStatement(StatementResult& result) {
  statement_.Clear();
  IncludeStack::Line line = includes_.ReadLine();
  while (line.result == SourceReader::EndOfFile && line.text.empty() && includes_.InExpansion()) {
    EndExpansion();
    line = includes_.ReadLine();
  }
  result.line = line.where;
  result.expanded = includes_.InExpansion();
  if (includes_.LinesThisPass() > settings_.maxLinesPerPass) {
    return {ErrorCode::TooManySourceLines, {}};
  }
  if (line.result == SourceReader::LineTooLong) {
    return {ErrorCode::LineTooLong, {}};
  }
  if (line.result == SourceReader::NulByte) {
    return {ErrorCode::NulByteInLine, {}};
  }
  if (line.result == SourceReader::EndOfFile && line.text.empty()) {
    const ErrorCode unclosed = definition_ ? CloseUnfinishedDefinition(result) : ErrorCode::Ok;
    if (includes_.Depth() > 0) {
      includes_.Pop();
    } else {
      result.endOfSource = true;
    }
    return {unclosed, {}};
  }
  // A last line without line end is split like any other; the next read
  // reports the end of its file.
  const ErrorCode split = SplitStatement(line.text, statement_);
  if (definition_) {
    return {RecordDefinitionLine(line.text, split), line.text};
  }
  return {split, line.text};
}

Fault StatementProcessor::ProcessLine(StatementResult& result) {
  const bool defining = definition_.has_value();
  const LineRead read = ReadStatement(result);
  if (read.error != ErrorCode::Ok || result.endOfSource || defining) {
    return read.error;
  }

  const std::string_view mnemonic = statement_.Field(0);
  if (statement_.HasField(0)) {
    const ConditionalCode conditional = FindConditional(mnemonic);
    if ((conditional == ConditionalCode::Ifdef || conditional == ConditionalCode::Ifndef) &&
        conditions_.OpensDefinitionTest()) {
      return TestDefinition(conditional);
    }
    if (conditional != ConditionalCode::NotConditional) {
      return ProcessConditional(conditional, statement_, conditions_, ExpressionContext());
    }
  }
  if (conditions_.state != ConditionState::CondAssemble) {
    return ErrorCode::Ok;
  }
  if (EqualsUpper(mnemonic, "#ERROR")) {
    return ErrorDirective();
  }
  if (OpensColonlessDefinition()) {
    ReadAsColonForm();
    return StartDefinition(read.text, result.line);
  }
  if (EqualsUpper(mnemonic, kMacroWord)) {
    return StartDefinition(read.text, result.line);
  }
  if (EqualsUpper(mnemonic, kEndMacroWord)) {
    return ErrorCode::IllegalMacroBlock;
  }
  if (statement_.label) {
    const bool isEqu = EqualsUpper(mnemonic, "EQU");
    if (!IsLocalName(*statement_.label) && !isEqu && !result.expanded) {
      scope_ = *statement_.label;
    }
    bool lineDone = false;
    Fault defined = DefineLabel(result, isEqu, lineDone);
    if (defined.Failed() || lineDone) {
      return defined;
    }
  }
  if (!statement_.HasField(0)) {
    return ErrorCode::Ok;
  }
  result.kind = FindDirective(mnemonic);
  if (result.kind == StatementKind::Instruction && !macros_.Empty()) {
    if (const Macro* macro = macros_.Call(mnemonic)) {
      return ExpandMacro(*macro);
    }
  }
  return CarryOutDirective(result);
}

// Defined: in the table (defined on an earlier line of this pass, or by a
// literal on the command line) or named by a command-line alias.
bool StatementProcessor::IsDefined(const std::string& fullName) {
  if (symbols_.LookupSymbol(fullName).error == ErrorCode::Ok) {
    return true;
  }
  const bool named =
      std::any_of(settings_.definitions.begin(), settings_.definitions.end(),
                  [&](const PredefinedSymbol& definition) { return definition.name == fullName; });
  if (named) {
    MarkDefinitionUsed(fullName);
  }
  return named;
}

void StatementProcessor::MarkDefinitionUsed(std::string_view name) {
  for (size_t i = 0; i < settings_.definitions.size(); ++i) {
    if (settings_.definitions[i].name == name) {
      definitionUsed_[i] = true;
    }
  }
}

// #IFDEF and #IFNDEF nest like #IF, in skipped lines too once a block of
// theirs is open; only an assembled one asks the table.
ErrorCode StatementProcessor::TestDefinition(ConditionalCode code) {
  const TestedName tested = NameOfDefinitionTest(statement_);
  if (tested.error != ErrorCode::Ok) {
    return tested.error;
  }
  const FullName full = ResolveFullName(tested.name, scope_);
  if (full.error != ErrorCode::Ok) {
    return full.error;
  }
  bool defined = false;
  if (conditions_.state == ConditionState::CondAssemble) {
    if (pass_ == Pass::First) {
      defined = IsDefined(full.name);
      definitionAnswers_.push_back(defined);
    } else if (definitionAnswersRead_ < definitionAnswers_.size()) {
      defined = definitionAnswers_[definitionAnswersRead_++];
    } else {
      defined = IsDefined(full.name);
    }
  }
  return OpenDefinitionTest(code, defined, conditions_);
}

// #ERROR "text" fails the line with the text as its diagnostic.
Fault StatementProcessor::ErrorDirective() const {
  const std::string_view text = statement_.Field(1);
  if (statement_.HasField(2) ||
      (!text.empty() && (text.size() < 2 || (text.front() != '"' && text.front() != '\'') ||
                         text.back() != text.front()))) {
    return ErrorCode::IllegalOperand;
  }
  return {ErrorCode::ErrorDirective,
          text.size() > 2 ? std::string(text.substr(1, text.size() - 2)) : std::string(), text};
}

Fault StatementProcessor::DefineLabel(StatementResult& result, bool isEqu, bool& lineDone) {
  const std::string& written = *statement_.label;
  if (!IsLocalName(written)) {
    // The second pass goes by the first pass's check of the name.
    return pass_ == Pass::First
               ? DefineLabelFirstPass(written, CheckSymbolName(written), isEqu, lineDone, result)
               : DefineLabelSecondPass(written, isEqu, lineDone);
  }
  const FullName full = ResolveFullName(written, scope_);
  if (pass_ == Pass::First) {
    return DefineLabelFirstPass(full.error == ErrorCode::Ok ? full.name : written, full.error,
                                isEqu, lineDone, result);
  }
  if (full.error == ErrorCode::Ok) {
    localLabels_.push_back({full.name, result.line});
  }
  return DefineLabelSecondPass(full.name, isEqu, lineDone);
}

// Only an EQU that waited for a later symbol is defined in the second pass.
Fault StatementProcessor::DefineLabelSecondPass(const std::string& label, bool isEqu,
                                                bool& lineDone) {
  lineDone = isEqu;
  return isEqu ? DefineDeferredEqu(label) : ErrorCode::Ok;
}

Fault StatementProcessor::DefineLabelFirstPass(const std::string& label, ErrorCode nameCheck,
                                               bool isEqu, bool& lineDone,
                                               StatementResult& result) {
  if (nameCheck != ErrorCode::Ok) {
    return nameCheck;
  }
  if (!isEqu) {
    if (!program_.orgSeen) {
      return ErrorCode::OrgNotEntry;
    }
    return NoteDefinition(symbols_.InsertSymbol(label, counter_.Address(), SymbolType::Address),
                          result.line);
  }
  lineDone = true;
  if (!statement_.HasField(1) || statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  Evaluation evaluated = Evaluate(statement_.Field(1));
  if (evaluated.error.Failed() || !evaluated.value.resolved) {
    firstPassDefinedEveryEqu_ = false;
    return std::move(evaluated.error);
  }
  if (!settings_.definitions.empty()) {
    const PredefinedOverride override =
        ApplyPredefinedOverride(symbols_, settings_.definitions, label, evaluated.value.value);
    if (override.labelPredefined) {
      MarkDefinitionUsed(label);
      result.warning = OverrideWarning(label);
    }
    if (override.error != ErrorCode::Ok || override.labelPredefined) {
      firstPassDefinedEveryEqu_ = false;  // the label may still be undefined
      return override.error;
    }
  }
  return NoteDefinition(
      symbols_.InsertSymbol(label, evaluated.value.value, SymbolTypeOf(evaluated.value)),
      result.line);
}

// After an insertion into the table: the line that defined its last symbol.
ErrorCode StatementProcessor::NoteDefinition(ErrorCode inserted, SourceLine line) {
  if (inserted == ErrorCode::Ok) {
    // Command-line definitions before it have no line.
    if (definitionLines_.size() + 1 < symbols_.count()) {
      definitionLines_.resize(symbols_.count() - 1);
    }
    definitionLines_.push_back({static_cast<uint32_t>(line.source), line.number});
  }
  return inserted;
}

std::optional<SourceLine> StatementProcessor::DefinitionLine(std::string_view fullName) const {
  const std::optional<size_t> number = symbols_.NumberOf(fullName);
  if (!number || *number >= definitionLines_.size() || definitionLines_[*number].number == 0) {
    return std::nullopt;
  }
  return SourceLine{definitionLines_[*number].source, definitionLines_[*number].number};
}

// The command-line definition of `label` wins over the EQU of this line.
std::string StatementProcessor::OverrideWarning(const std::string& label) const {
  std::string text;
  for (const PredefinedSymbol& definition : settings_.definitions) {
    if (definition.name == label) {
      text = "command-line definition " + definition.name + "=" + definition.value + " overrides " +
             label + " EQU " + std::string(statement_.Field(1));
    }
  }
  return text;
}

// An EQU whose expression named a symbol defined only later is defined when
// the second pass reaches it.
Fault StatementProcessor::DefineDeferredEqu(const std::string& label) {
  if (everyEquLabelKnown_) {
    return ErrorCode::Ok;
  }
  if (symbols_.Find(label) != nullptr) {
    return ErrorCode::Ok;
  }
  Evaluation evaluated = Evaluate(statement_.Field(1));
  if (evaluated.error.Failed()) {
    return std::move(evaluated.error);
  }
  if (symbols_.InsertSymbol(label, evaluated.value.value, SymbolTypeOf(evaluated.value)) !=
      ErrorCode::Ok) {
    return ErrorCode::LabelTypeMismatch;
  }
  return ErrorCode::Ok;
}

}  // namespace hd61700
