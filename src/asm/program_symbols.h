#pragma once

#include <cstdint>
#include <optional>

#include "asm/source_index.h"
#include "common/addressing.h"
#include "loader/symbol_file.h"

namespace hd61700 {

// The symbol file of a finished run, from what its index gathered: every
// symbol with its kind, sorted by name (byte order); the macros in
// definition order; the runs of addresses that hold instructions (CODE)
// and data (DB, DW, DS, #INCBIN), merged where they touch, in address
// order; and `entry`, the execute address a START gave, if any.
SymbolFile ProgramSymbols(const SourceIndex& index, std::optional<uint16_t> entry,
                          Addressing addressing);

}  // namespace hd61700
