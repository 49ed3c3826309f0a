#include "disasm/reassembly_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/text_util.h"
#include "expr/evaluator.h"
#include "isa/line_assembly.h"
#include "isa/operand_recognition.h"
#include "source/tokenizer.h"

namespace hd61700 {

bool ReassemblesTo(std::string_view line, std::span<const uint8_t> bytes,
                   const CheckContext& context) {
  Statement statement;
  if (SplitStatement(line, statement) != ErrorCode::Ok || statement.fields.empty()) {
    return false;
  }
  const std::vector<std::string_view> operands(statement.fields.begin() + 1,
                                               statement.fields.end());
  const MatchContext matchContext{EvalContext{context.labels, Pass::Second}, Dialect::Ai,
                                  context.level, context.address};
  const AssembledLine assembled = AssembleInstructionLine(
      InstructionFields{statement.fields[0], operands, statement.parenSplit}, matchContext,
      context.addressing);
  return assembled.error == ErrorCode::Ok && assembled.length == bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), assembled.bytes.begin());
}

namespace {

bool IsQuoted(std::string_view text) {
  return text.size() >= 3 && (text.front() == '"' || text.front() == '\'') &&
         text.back() == text.front();
}

// Appends the bytes of one DB or DW operand; false when it has none.
bool AppendDataOperand(std::string_view text, bool words, const CheckContext& context,
                       std::vector<uint8_t>& out) {
  if (!words && IsQuoted(text)) {
    out.insert(out.end(), text.begin() + 1, text.end() - 1);
    return true;
  }
  const Evaluation evaluation = EvaluateExpression(text, {context.labels, Pass::Second});
  const uint16_t value = evaluation.value.value;
  if (evaluation.error != ErrorCode::Ok || (!words && value > 0xFF)) {
    return false;
  }
  out.push_back(static_cast<uint8_t>(value));
  if (words) {
    out.push_back(static_cast<uint8_t>(value >> 8));
  }
  return true;
}

}  // namespace

bool DataReassemblesTo(std::string_view line, std::span<const uint8_t> bytes,
                       const CheckContext& context) {
  Statement statement;
  if (SplitStatement(line, statement) != ErrorCode::Ok || statement.fields.size() < 2) {
    return false;
  }
  const bool words = EqualsUpper(statement.fields[0], "DW");
  if (!words && !EqualsUpper(statement.fields[0], "DB")) {
    return false;
  }
  std::vector<uint8_t> assembled;
  for (size_t k = 1; k < statement.fields.size(); ++k) {
    const std::optional<std::string_view> text = OperandText(statement.Field(k), k, false);
    if (!text || !AppendDataOperand(*text, words, context, assembled)) {
      return false;
    }
  }
  return std::equal(bytes.begin(), bytes.end(), assembled.begin(), assembled.end());
}

}  // namespace hd61700
