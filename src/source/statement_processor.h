#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "common/assembler_state.h"
#include "common/error_code.h"
#include "expr/evaluator.h"
#include "expr/symbol_table.h"
#include "source/conditionals.h"
#include "source/include_stack.h"
#include "source/line_reader.h"
#include "source/tokenizer.h"

namespace hd61700 {

// The directive named by an upper-case mnemonic, or KindInstruction.
uint16_t FindDirective(std::string_view upperMnemonic);

// Reads, splits and carries out one source line at a time, in both passes:
// labels, directives, conditional assembly, include files and the matching
// of instructions. Errors are returned, never reported here.
class StatementProcessor {
 public:
  StatementProcessor(AssemblerState& state, SymbolList& symbols, SourceReader& mainSource,
                     std::span<const PredefinedSymbol> definitions, bool wordMode,
                     std::ostream& console);

  // Empties the include and condition stacks for a new pass.
  void ResetPass();

  // One line: 0 when done (also an empty, skipped or include-ending line),
  // 2 at the end of the main source, else the line's error code.
  ErrorCode ProcessStatement();

  // Pass 2: the bytes of a matched instruction and the START check.
  ErrorCode EncodeStatement();

  const Statement& CurrentStatement() const { return statement_; }
  const ConditionStack& Conditions() const { return conditions_; }
  ConditionStack& Conditions() { return conditions_; }
  const IncludeStack& Includes() const { return includes_; }
  IncludeStack& Includes() { return includes_; }

 private:
  ErrorCode ReadStatement();
  ErrorCode DefineLabel(bool& lineDone);
  ErrorCode DefineLabelPass1(const std::string& label, bool isEqu, bool& lineDone);
  ErrorCode DefineDeferredEqu(const std::string& label);
  ErrorCode CarryOutDirective(uint16_t kind);

  ErrorCode Org();
  ErrorCode Start();
  ErrorCode Ds();
  ErrorCode DataBytes(bool words);
  ErrorCode AppendDataField(std::string_view text, bool words);
  ErrorCode Level();
  ErrorCode Include();
  ErrorCode IncludeBinaryFile();
  ErrorCode SwitchWithoutOperand(uint16_t kind);

  ErrorCode Instruction();
  ErrorCode RecognizeOperands();
  ErrorCode MatchWithAttempts();

  // Evaluates `text` with the relocatable flag cleared first.
  ErrorCode Evaluate(std::string_view text, ExprValue& value, bool& relocatable);
  ErrorCode Evaluate(std::string_view text, ExprValue& value);
  // Checks the form "(name)" of an #INCLUDE or #INCBIN operand.
  ErrorCode ParenthesisedName(std::string& name) const;

  AssemblerState& state_;
  SymbolList& symbols_;
  SourceReader& mainSource_;
  std::span<const PredefinedSymbol> definitions_;
  bool wordMode_;
  std::ostream& console_;
  Statement statement_;
  ConditionStack conditions_;
  IncludeStack includes_;
};

}  // namespace hd61700
