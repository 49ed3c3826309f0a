#include "isa/instruction_table.h"

#include "isa/instruction_families.h"

namespace hd61700 {

namespace {

static_assert(ExpandInstructionRules().count == kInstructionCount,
              "the family rules must produce every entry exactly once");

constexpr bool StrictlyAscending(const std::array<InstructionEntry, kInstructionCount>& table) {
  for (size_t i = 1; i < table.size(); ++i) {
    if (!OrderedBefore(table[i - 1], table[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

constexpr std::array<InstructionEntry, kInstructionCount> InstructionTable =
    BuildInstructionTable();

static_assert(StrictlyAscending(InstructionTable),
              "no two entries may share an opcode and second-byte template");

}  // namespace hd61700
