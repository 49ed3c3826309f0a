#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/assembler_state.h"
#include "common/error_code.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// The statement settings a test line runs under.
struct LineSetup {
  uint16_t level = 1;
  bool wordMode = false;
  uint16_t dialect = DialectAi;
  uint16_t address = 0x1000;
  uint16_t passNumber = 1;  // pass 2 encodes, pass 1 only matches
  bool parenSplit = false;
};

struct LineResult {
  ErrorCode result = ErrorCode::Ok;
  std::vector<uint8_t> bytes;
  bool kcFormWarning = false;
};

// Shows error codes by number in test failures.
inline void PrintTo(ErrorCode code, std::ostream* os) {
  *os << static_cast<int>(code);
}

// Recognises the operands, matches in the order statement processing uses
// and, in pass 2, encodes: the whole road of one instruction line through
// this layer.
LineResult AssembleOperands(std::string_view mnemonic, const std::vector<std::string>& operands,
                            const LineSetup& setup, SymbolList& symbols);

// "MNEMONIC op1,op2,..." split at the first blank and then at commas.
LineResult AssembleLine(std::string_view line, const LineSetup& setup, SymbolList& symbols);

}  // namespace hd61700
