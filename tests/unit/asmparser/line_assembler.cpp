/*
 * Turns the text of one instruction line into an error code and bytes that tests can compare.
 * AssembleLine cuts the line into a mnemonic and operands and passes them to AssembleOperands,
 * which rebuilds the comma-bearing fields, runs AssembleInstructionLine on them and copies the
 * outcome into a LineResult.
 */
#include "line_assembler.h"

#include "asmparser/line_assembly.h"

namespace hd61700 {

namespace {

std::vector<std::string> SplitOperands(std::string_view text) {
  std::vector<std::string> operands;
  // A trailing comma adds no empty operand, but a doubled one does: "$1," gives one operand,
  // "$1,,$2" gives three.
  while (!text.empty()) {
    const size_t comma = text.find(',');
    operands.emplace_back(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return operands;
}

// The fields as the tokenizer leaves them: every operand after the first
// keeps the comma it was split at, a last operand split at "(" its parenthesis.
std::vector<std::string> TokenizerFields(const std::vector<std::string>& operands,
                                         bool parenSplit) {
  std::vector<std::string> fields;
  for (size_t j = 0; j < operands.size(); ++j) {
    // For "$1" and "$2" the fields are "$1" and ",$2"; with parenSplit the second stays "$2".
    const bool splitAtParenthesis = parenSplit && j + 1 == operands.size();
    fields.push_back(j == 0 || splitAtParenthesis ? operands[j] : "," + operands[j]);
  }
  return fields;
}

}  // namespace

LineResult AssembleOperands(std::string_view mnemonic, const std::vector<std::string>& operands,
                            const LineSetup& setup, SymbolList& symbols) {
  const std::vector<std::string> fields = TokenizerFields(operands, setup.parenSplit);
  // The views point into fields, which must stay alive and unchanged until the call below returns.
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  const MatchContext context{EvalContext{symbols, setup.pass}, setup.dialect, setup.level,
                             setup.address};
  const AssembledLine line = AssembleInstructionLine(
      InstructionFields{mnemonic, views, setup.parenSplit}, context, Addressing(setup.wordMode));
  LineResult out;
  out.result = line.error.code;
  out.kcFormWarning = line.instruction.kcForm;
  // After an error or in the first pass, bytes stays empty.
  if (line.error == ErrorCode::Ok && setup.pass == Pass::Second) {
    out.bytes.assign(line.bytes.begin(), line.bytes.begin() + line.length);
  }
  return out;
}

LineResult AssembleLine(std::string_view line, const LineSetup& setup, SymbolList& symbols) {
  const size_t blank = line.find(' ');
  const std::string_view mnemonic = line.substr(0, blank);
  // Only the first blank is dropped; a second one would begin the first operand.
  const std::string_view operands =
      blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  return AssembleOperands(mnemonic, SplitOperands(operands), setup, symbols);
}

}  // namespace hd61700
