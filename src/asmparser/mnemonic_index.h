#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace hd61700 {

// Indices into the InstructionTable of the entries named `mnemonic`, in table
// order; empty when the table has no such name.
std::span<const uint16_t> EntriesNamed(std::string_view mnemonic);

}  // namespace hd61700
