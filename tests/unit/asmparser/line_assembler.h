#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asmparser/dialects.h"
#include "common/error_code.h"
#include "common/pass.h"
#include "expr/symbol_table.h"
#include "test_support.h"

namespace hd61700 {

// The statement settings a test line runs under.
struct LineSetup {
  uint8_t level = 1;
  bool wordMode = false;
  Dialect dialect = Dialect::Ai;
  uint16_t address = 0x1000;
  Pass pass = Pass::Second;  // the second pass encodes, the first only matches
  bool parenSplit = false;   // the last operand was split off at "("
};

struct LineResult {
  ErrorCode result = ErrorCode::Ok;
  std::vector<uint8_t> bytes;
  bool kcFormWarning = false;
};

// Assembles through AssembleInstructionLine, as statement processing does:
// the whole road of one instruction line through this layer. The operands are given without their
// commas.
LineResult AssembleOperands(std::string_view mnemonic, const std::vector<std::string>& operands,
                            const LineSetup& setup, SymbolList& symbols);

// "MNEMONIC op1,op2,..." split at the first blank and then at commas.
LineResult AssembleLine(std::string_view line, const LineSetup& setup, SymbolList& symbols);

}  // namespace hd61700
