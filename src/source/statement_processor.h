#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "asmparser/dialects.h"
#include "common/addressing.h"
#include "common/error_code.h"
#include "common/named_code.h"
#include "common/pass.h"
#include "common/run_files.h"
#include "common/source_files.h"
#include "expr/evaluator.h"
#include "expr/symbol_table.h"
#include "source/conditionals.h"
#include "source/include_stack.h"
#include "source/location_counter.h"
#include "source/macros.h"
#include "source/statement_result.h"
#include "source/tokenizer.h"

namespace hd61700 {

// The directive named by a mnemonic in either case, or Instruction.
StatementKind FindDirective(std::string_view mnemonic);

// Every directive's name and kind, for tools that list the language's words.
std::span<const NamedCode<StatementKind>> DirectiveNames();

// What stays fixed for the whole run.
struct ProcessorSettings {
  Addressing addressing;
  Dialect defaultDialect = Dialect::Ai;
  uint8_t defaultLevel = 1;
  std::span<const PredefinedSymbol> definitions;
  // Where #INCLUDE and #INCBIN files are looked for after the name as
  // written and the including file's directory.
  std::span<const std::string> includeDirectories;
  // Includes that include each other more than once multiply the lines of
  // a pass; past this many lines the pass stops.
  uint64_t maxLinesPerPass = 10'000'000;
  // Keep-going: a statement that fails in the second pass keeps the size
  // the first pass gave it, so that the lines after it keep their
  // addresses.
  bool keepSizes = false;
  // Where the source and its include and binary files are read from.
  const SourceFiles* files = &Disk();
};

// A label the second pass defined, where.
struct LabelDefinition {
  std::string name;  // the full name
  SourceLine line;
};

// The program's addresses as the directives set them.
struct ProgramAddresses {
  uint32_t start = 0;  // the first ORG
  uint32_t execute = 0;
  bool orgSeen = false;
  bool startGiven = false;
};

// Reads, splits and carries out one source line at a time, in both passes:
// labels, directives, conditional assembly, include files, and the matching
// (and in the second pass the encoding) of instructions. Owns the source
// files and everything a pass sets as it goes; errors are returned in the
// result, never reported here.
class StatementProcessor {
 public:
  StatementProcessor(SymbolList& symbols, ProcessorSettings settings);

  // `written` lists the files the run writes (an #INCLUDE or #INCBIN of one
  // is refused); it must stay in place for the run.
  bool OpenSource(const std::string& path, std::span<const RunFile> written = {});
  // Starts a pass: the second rewinds the source (false when it cannot).
  bool StartPass(Pass pass);

  StatementResult ProcessStatement();
  // Every statement of the pass, each handed to `take` (the end of the
  // source and a failing statement too), which decides whether the pass
  // goes on: Ok at the end of the source, else the first error `take`
  // returns (for a failing statement, its error ends the pass; keeping
  // going returns Ok).
  template <typename Take>
  ErrorCode RunPass(Take take) {
    for (;;) {
      const StatementResult result = ProcessStatement();
      const ErrorCode taken = take(result);
      if (taken != ErrorCode::Ok) {
        return taken;
      }
      if (result.endOfSource) {
        return ErrorCode::Ok;
      }
    }
  }

  Pass CurrentPass() const { return pass_; }
  // Where the source and its include and binary files are read from.
  const SourceFiles& Files() const { return *settings_.files; }
  const Statement& CurrentStatement() const { return statement_; }
  const LocationCounter& Counter() const { return counter_; }
  const ProgramAddresses& Program() const { return program_; }
  int32_t OpenConditionals() const { return conditions_.depth; }
  // The sources read so far in this pass, to say where a line came from.
  const IncludeStack& Includes() const { return includes_; }
  // Every file the run has read, as opened, each once: the source, then
  // the include and binary files in the order first opened.
  const std::vector<std::string>& Dependencies() const { return dependencies_; }
  // Whether the source used command-line definition `index` where the table
  // does not show it: tested it with #IFDEF or #IFNDEF, or gave an EQU of
  // its name.
  bool DefinitionUsed(size_t index) const {
    return index < definitionUsed_.size() && definitionUsed_[index];
  }
  // The local labels of the last second pass, in order.
  const std::vector<LabelDefinition>& LocalLabels() const { return localLabels_; }
  // The macros the last pass defined and never called, in order.
  std::vector<const Macro*> UnusedMacros() const { return macros_.Unused(); }
  // The macros the pass has defined so far, in order of definition.
  std::vector<const Macro*> Macros() const { return macros_.InOrder(); }
  const Macro* FindMacro(std::string_view name) const { return macros_.Find(name); }
  // Where the first pass defined the symbol `fullName` from a line of the
  // source; none for a command-line definition or an unknown name.
  std::optional<SourceLine> DefinitionLine(std::string_view fullName) const;
  // `column` of the statement last processed (an end column when
  // `endColumn`), counted in its line as written: for a line of an
  // expansion, in the body line of the macro's definition.
  uint32_t ColumnAsWritten(const SourceLine& line, uint32_t column, bool endColumn = false) const;
  // The scope of the local labels of the line last processed.
  const std::string& Scope() const { return scope_; }

 private:
  // The outcome of reading a line: its error, and its text (valid until the
  // next read).
  struct LineRead {
    ErrorCode error = ErrorCode::Ok;
    std::string_view text;
  };
  // Reads and splits the next line (or records it into the macro being
  // defined); Ok also for the end of an include file. The end of an
  // expansion is no line: reading goes on after the line that called it.
  LineRead ReadStatement(StatementResult& result);
  Fault ProcessLine(StatementResult& result);
  ListingNeed TakeListingNeed();
  Fault WithSuggestion(Fault fault) const;
  std::string MnemonicSuggestion(std::string_view written) const;
  std::string SymbolSuggestion(std::string_view written) const;
  void KeepFirstPassSize(StatementResult& result, uint32_t before);
  ErrorCode TestDefinition(ConditionalCode code);
  bool IsDefined(const std::string& fullName);
  void MarkDefinitionUsed(std::string_view name);
  Fault ErrorDirective() const;
  Fault DefineLabel(StatementResult& result, bool isEqu, bool& lineDone);
  Fault DefineLabelFirstPass(const std::string& label, ErrorCode nameCheck, bool isEqu,
                             bool& lineDone, StatementResult& result);
  Fault DefineLabelSecondPass(const std::string& label, bool isEqu, bool& lineDone);
  ErrorCode NoteDefinition(ErrorCode inserted, SourceLine line);
  std::string OverrideWarning(const std::string& label) const;
  Fault DefineDeferredEqu(const std::string& label);

  Fault CarryOutDirective(StatementResult& result);
  Fault SetOrigin(StatementResult& result);
  Fault SetExecuteAddress();
  Fault ReserveSpace(StatementResult& result);
  Fault DataBytes(StatementResult& result, bool words);
  Fault SetLevel();
  Fault IncludeSource(StatementResult& result);
  Fault IncludeBinaryFile(StatementResult& result);
  ErrorCode SwitchWithoutOperand(StatementKind kind);

  Fault AssembleInstruction(StatementResult& result);

  // The operand fields joined as the line wrote them.
  std::string JoinedOperands() const;
  bool OpensColonlessDefinition() const;
  void ReadAsColonForm();
  ErrorCode StartDefinition(std::string_view text, SourceLine at);
  ErrorCode RecordDefinitionLine(std::string_view text, ErrorCode split);
  ErrorCode CloseUnfinishedDefinition(StatementResult& result);
  Fault ExpandMacro(const Macro& macro);
  void EndExpansion();

  // What the line's expressions are evaluated with: the symbols, the pass
  // and the scope of local names.
  EvalContext ExpressionContext(bool orgOperand = false) const {
    return EvalContext{symbols_, pass_, orgOperand, scope_};
  }
  Evaluation Evaluate(std::string_view text, bool orgOperand = false) const {
    return EvaluateExpression(text, ExpressionContext(orgOperand));
  }
  // The file name of an #INCLUDE or #INCBIN operand "(name)".
  ErrorCode ParenthesisedName(std::string& name) const;
  std::string ResolveIncludeName(const std::string& name) const;
  Fault IncludeNotFound(const std::string& name) const;
  std::string NotFoundText(std::string_view role, const std::string& name) const;
  // InvalidIncludeFileName, with the refusal as the result's notice, when
  // the run writes `path`.
  ErrorCode RefuseWrittenFile(const std::string& path, std::string_view role,
                              StatementResult& result);
  void RecordDependency(const std::string& path);

  SymbolList& symbols_;
  ProcessorSettings settings_;
  IncludeStack includes_;
  ConditionStack conditions_;
  LocationCounter counter_;
  ProgramAddresses program_;
  Pass pass_ = Pass::First;
  // Whether the first pass so far met no error and defined the label of
  // every EQU line it assembled.
  bool firstPassDefinedEveryEqu_ = false;
  // Set for a second pass after such a first pass: it takes the same
  // branches (every condition was known) and so finds every EQU label
  // defined, without looking each one up again.
  bool everyEquLabelKnown_ = false;
  Dialect dialect_ = Dialect::Ai;
  uint8_t level_ = 1;
  // The last ordinary label of an address: the scope of local labels.
  std::string scope_;
  // What each #IFDEF or #IFNDEF of the first pass found, in order: the
  // second pass, which takes the same branches, finds the same, although
  // its table already holds the symbols defined further down.
  std::vector<bool> definitionAnswers_;
  size_t definitionAnswersRead_ = 0;
  // Keep-going: where the first pass's statements began and ended, in
  // order, how many bytes each filled and how it failed.
  struct StatementSize {
    SourceLine line;
    uint32_t before = 0;
    uint32_t after = 0;
    uint32_t length = 0;
    ErrorCode error = ErrorCode::Ok;
  };
  std::vector<StatementSize> firstPassSizes_;
  size_t firstPassSizesRead_ = 0;
  Statement statement_;
  // The macros defined so far in this pass; each pass defines them again,
  // so both expand the same lines.
  MacroTable macros_;
  // The macro whose body is being read, from its MACRO line to its ENDM;
  // `refused` when that line failed (the body is read but not kept).
  struct OpenDefinition {
    Macro macro;
    std::string openingLine;
    bool refused = false;
  };
  std::optional<OpenDefinition> definition_;
  // The scope of the line that called each open expansion, innermost last:
  // the expansion's local labels are its own, and the caller's come back
  // after it.
  std::vector<std::string> callerScopes_;
  uint32_t expansionsThisPass_ = 0;
  std::vector<std::string> dependencies_;
  std::vector<bool> definitionUsed_;
  std::vector<LabelDefinition> localLabels_;
  // The line that defined each symbol, by its number in the table (number
  // 0 for a command-line definition), in half the room of a SourceLine.
  struct DefiningLine {
    uint32_t source = 0;
    uint32_t number = 0;
  };
  std::vector<DefiningLine> definitionLines_;
  std::span<const RunFile> writtenFiles_;
  std::string refusal_;  // the notice of a refused include, until the next line
  // A MACRO line split again to report its missing ENDM, until the next line.
  std::string reportedLine_;
};

}  // namespace hd61700
