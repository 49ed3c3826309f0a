#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/addressing.h"
#include "expr/symbol_table.h"

namespace hd61700 {

// Where a checked line stands and what the assembler knows there.
struct CheckContext {
  SymbolList& labels;
  uint16_t address = 0;
  uint8_t level = 1;
  Addressing addressing;
  std::string_view scope = {};  // the scope of the line's local names
};

// Assembles one instruction line the way the assembler's second pass does
// (split, then `AssembleInstructionLine`) and tells whether it gives exactly `bytes`.
bool ReassemblesTo(std::string_view line, std::span<const uint8_t> bytes,
                   const CheckContext& context);

// Assembles one DB or DW line the way the assembler's second pass does
// (split, then `AssembleDataOperands`) and tells whether it gives exactly
// `bytes`.
bool DataReassemblesTo(std::string_view line, std::span<const uint8_t> bytes,
                       const CheckContext& context);

}  // namespace hd61700
