#pragma once

#include <array>
#include <cstdint>

#include "common/fault.h"
#include "expr/evaluator.h"
#include "source/statement_result.h"
#include "source/tokenizer.h"

namespace hd61700 {

// The operands of a DB or DW line as bytes. On an error it holds the bytes
// of the operands before the failing one, for the listing.
struct DataOperands {
  Fault error;  // the first operand that fails
  uint32_t length = 0;
  std::array<uint8_t, kMaxDataBytes> bytes{};
  // In the second pass: each word whose value named an Address, at the
  // line's address plus the word's offset.
  StatementReferences addressReferences;
};

// Assembles the operand fields of `statement`, a DB line (`words` false:
// a quoted string gives its characters, any other operand a value below
// 256) or a DW line (each operand a low and a high byte), standing at
// `address`. The one road from DB and DW operands to bytes, for the
// assembler and the disassembler's check alike.
DataOperands AssembleDataOperands(const Statement& statement, bool words,
                                  const EvalContext& context, uint16_t address);

}  // namespace hd61700
