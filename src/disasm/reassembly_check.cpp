/*
 * Checks that a written line, assembled again at its own address, gives back the bytes it stands
 * for. Both functions split the line with the source tokenizer, hand the fields to the assembler's
 * own routines together with the labels and scope of the context, and compare length as well as
 * content. A line that cannot be split or assembled counts as a mismatch, so the caller gets a
 * plain false and no reason.
 */
#include "disasm/reassembly_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "asmparser/line_assembly.h"
#include "common/text_util.h"
#include "expr/evaluator.h"
#include "source/data_operands.h"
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
  // The dialect is fixed here, while level, address and addressing come from the context.
  const MatchContext matchContext{EvalContext{context.labels, Pass::Second, false, context.scope},
                                  Dialect::Ai, context.level, context.address};
  const AssembledLine assembled = AssembleInstructionLine(
      InstructionFields{statement.fields[0], operands, statement.parenSplit}, matchContext,
      context.addressing);
  // The length test must come first: this form of std::equal takes no end for the assembled bytes
  // and would compare just as many as `bytes` holds.
  return assembled.error == ErrorCode::Ok && assembled.length == bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), assembled.bytes.begin());
}

bool DataReassemblesTo(std::string_view line, std::span<const uint8_t> bytes,
                       const CheckContext& context) {
  Statement statement;
  // A directive without operands has one field and is refused here.
  if (SplitStatement(line, statement) != ErrorCode::Ok || statement.fields.size() < 2) {
    return false;
  }
  const bool words = EqualsUpper(statement.fields[0], "DW");
  if (!words && !EqualsUpper(statement.fields[0], "DB")) {
    return false;
  }
  const DataOperands data = AssembleDataOperands(
      statement, words, {context.labels, Pass::Second, false, context.scope}, context.address);
  // With both ends given, std::equal compares the lengths too: 3 bytes against 2 assembled ones
  // give false.
  return !data.error.Failed() && std::equal(bytes.begin(), bytes.end(), data.bytes.begin(),
                                            data.bytes.begin() + data.length);
}

}  // namespace hd61700
