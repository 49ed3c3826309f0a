#include "disasm/reassembly_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "isa/decoder.h"
#include "isa/encoder.h"
#include "isa/matcher.h"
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
  const InstructionMatch match = MatchStatement(
      InstructionFields{statement.fields[0], operands, statement.parenSplit}, matchContext);
  const uint8_t occupied = OccupiedLength(match.length, context.wordMode);
  if (match.error != ErrorCode::Ok || occupied != bytes.size()) {
    return false;
  }
  const EncodeInput input{match.entryIndex, match.values, match.jumpSign,
                          context.address,  occupied,     context.wordMode};
  const EncodedInstruction encoded = EncodeInstruction(input);
  return encoded.error == ErrorCode::Ok &&
         std::equal(bytes.begin(), bytes.end(), encoded.bytes.begin());
}

}  // namespace hd61700
