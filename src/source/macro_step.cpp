#include <memory>

#include "common/text_util.h"
#include "source/statement_processor.h"

namespace hd61700 {

std::string StatementProcessor::JoinedOperands() const {
  std::string text;
  for (size_t k = 1; k < statement_.fields.size(); ++k) {
    text += statement_.fields[k];
  }
  return text;
}

// "NAME MACRO P1,P2": a name alone in the mnemonic field, then the word
// MACRO as written. The classic language refuses such a line as an unknown
// mnemonic, so it is read as a definition only where the name is no
// mnemonic, directive or macro already defined: every line that assembled
// before still does.
bool StatementProcessor::OpensColonlessDefinition() const {
  if (statement_.label || !statement_.HasField(1) || statement_.starts.size() < 2) {
    return false;
  }
  const std::string_view written = statement_.line.substr(statement_.starts[1]);
  if (!StartsWithUpper(written, kMacroWord)) {
    return false;
  }
  const std::string_view after = written.substr(kMacroWord.size());
  return (after.empty() || after.front() == ' ' || after.front() == '\t' || after.front() == ';') &&
         CheckMacroName(statement_.Field(0)) == ErrorCode::Ok &&
         macros_.Find(statement_.Field(0)) == nullptr;
}

// The line read as "NAME: MACRO P1,P2", which the listing then shows:
// the name as the label, the word MACRO as the mnemonic and the parameters
// after it.
void StatementProcessor::ReadAsColonForm() {
  statement_.label = std::move(statement_.fields[0]);
  statement_.fields[0] = statement_.fields[1].substr(0, kMacroWord.size());  // as written
  std::string& first = statement_.fields[1];
  first.erase(0, kMacroWord.size());
  size_t start = statement_.starts[1] + kMacroWord.size();
  while (start < statement_.line.size() &&
         (statement_.line[start] == ' ' || statement_.line[start] == '\t')) {
    ++start;
  }
  statement_.starts[0] = statement_.starts[1];
  statement_.starts[1] = static_cast<uint32_t>(start);
  if (first.empty()) {
    statement_.fields.erase(statement_.fields.begin() + 1);
    statement_.starts.erase(statement_.starts.begin() + 1);
  }
}

// "NAME: MACRO P1,P2": the lines up to ENDM are the body. A line that fails
// here still opens the body, so that its lines are not read as the
// program's; the macro is then not defined. A definition inside an
// expansion is refused and opens nothing.
ErrorCode StatementProcessor::StartDefinition(std::string_view text, SourceLine at) {
  ErrorCode error = ErrorCode::Ok;
  std::string name = statement_.label.value_or(std::string());
  if (!statement_.label || includes_.InExpansion()) {
    error = ErrorCode::IllegalMacroBlock;
  } else {
    error = CheckMacroName(name);
    if (error == ErrorCode::Ok && macros_.Find(name) != nullptr) {
      error = ErrorCode::IllegalMacroName;
    }
  }
  ParameterList parameters = ReadParameters(JoinedOperands());
  if (error == ErrorCode::Ok) {
    error = parameters.error;
  }
  if (!includes_.InExpansion()) {
    definition_ = OpenDefinition{Macro{std::move(name), std::move(parameters.names), {}, at},
                                 std::string(text), error != ErrorCode::Ok};
  }
  return error;
}

// A body line is kept as written; only ENDM (alone on its line) ends the
// body, and a MACRO line in it is refused.
ErrorCode StatementProcessor::RecordDefinitionLine(std::string_view text, ErrorCode split) {
  const std::string_view mnemonic = split == ErrorCode::Ok ? statement_.Field(0) : "";
  if (EqualsUpper(mnemonic, kEndMacroWord)) {
    if (!definition_->refused) {
      macros_.Define(std::move(definition_->macro));
    }
    definition_.reset();
    return statement_.label || statement_.HasField(1) ? ErrorCode::IllegalOperand : ErrorCode::Ok;
  }
  definition_->macro.body.emplace_back(text);
  if (EqualsUpper(mnemonic, kMacroWord) || (split == ErrorCode::Ok && OpensColonlessDefinition())) {
    definition_->refused = true;
    return ErrorCode::IllegalMacroBlock;
  }
  return ErrorCode::Ok;
}

// The end of the file that holds a MACRO line without its ENDM: the error
// names the MACRO line, listed again, and nothing is defined.
ErrorCode StatementProcessor::CloseUnfinishedDefinition(StatementResult& result) {
  result.line = definition_->macro.definedAt;
  reportedLine_ = std::move(definition_->openingLine);
  definition_.reset();
  statement_.Clear();
  // The line split without error when it was first read.
  static_cast<void>(SplitStatement(reportedLine_, statement_));
  return ErrorCode::IllegalMacroBlock;
}

// The call's arguments replace the parameters in a copy of the body, which
// is read next as a source of its own; its local labels get a scope of
// their own.
Fault StatementProcessor::ExpandMacro(const Macro& macro) {
  if (callerScopes_.size() >= kMaxExpansionDepth || includes_.Depth() >= IncludeStack::kMaxDepth) {
    return {ErrorCode::MacroNestingTooDeep,
            Format("call of macro %s inside %zu open expansions, the most there may be",
                   macro.name.c_str(), callerScopes_.size()),
            statement_.Field(0)};
  }
  std::vector<std::string> arguments = SplitMacroOperands(JoinedOperands());
  if (arguments.size() != macro.parameters.size()) {
    return {
        ErrorCode::MacroArgumentCount,
        Format("macro %s takes %zu argument%s, %zu given", macro.name.c_str(),
               macro.parameters.size(), macro.parameters.size() == 1 ? "" : "s", arguments.size()),
        statement_.Field(0)};
  }
  // The caller's local labels are named by their full names; an
  // expansion's own have none that can be written.
  const bool inExpansion = includes_.InExpansion();
  for (std::string& argument : arguments) {
    QualifiedArgument qualified = QualifyLocalNames(argument, inExpansion ? "" : scope_);
    if (qualified.error != ErrorCode::Ok) {
      return inExpansion ? ErrorCode::IllegalOperand : qualified.error;
    }
    argument = std::move(qualified.text);
  }
  std::vector<std::string> lines;
  lines.reserve(macro.body.size());
  for (const std::string& line : macro.body) {
    lines.push_back(SubstituteParameters(line, macro.parameters, arguments));
    if (lines.back().size() >= SourceReader::kMaxLineBytes) {
      return ErrorCode::LineTooLong;
    }
  }
  callerScopes_.push_back(scope_);
  scope_ = ExpansionScope(macro.name, ++expansionsThisPass_);
  includes_.PushExpansion(macro.name, std::make_unique<StoredLines>(std::move(lines)),
                          macro.definedAt);
  return ErrorCode::Ok;
}

uint32_t StatementProcessor::ColumnAsWritten(const SourceLine& line, uint32_t column,
                                             bool endColumn) const {
  const std::vector<SourceOrigin>& sources = includes_.Sources();
  if (line.source >= sources.size() || sources[line.source].kind != SourceKind::Expansion) {
    return column;
  }
  const SourceOrigin& expansion = sources[line.source];
  const Macro* macro = macros_.Find(expansion.name);
  const size_t index = line.number - expansion.definedAt.number - 1;
  if (macro == nullptr || line.number <= expansion.definedAt.number ||
      index >= macro->body.size()) {
    return column;
  }
  return WrittenColumn(statement_.line, macro->body[index], column, endColumn);
}

void StatementProcessor::EndExpansion() {
  includes_.Pop();
  scope_ = std::move(callerScopes_.back());
  callerScopes_.pop_back();
}

}  // namespace hd61700
