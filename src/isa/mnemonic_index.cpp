#include "isa/mnemonic_index.h"

#include <algorithm>
#include <array>

#include "isa/instruction_families.h"

namespace hd61700 {

namespace {

constexpr std::array<InstructionEntry, kInstructionCount> kTable = BuildInstructionTable();

// Entry indices grouped by mnemonic; within a group they keep table order,
// because the first fitting entry of a mnemonic is the one chosen.
constexpr std::array<uint16_t, kInstructionCount> BuildIndexByMnemonic() {
  std::array<uint16_t, kInstructionCount> index{};
  for (size_t i = 0; i < index.size(); ++i) {
    index[i] = static_cast<uint16_t>(i);
  }
  std::sort(index.begin(), index.end(), [](uint16_t a, uint16_t b) {
    const std::string_view nameA = kTable[a].Mnemonic();
    const std::string_view nameB = kTable[b].Mnemonic();
    return nameA != nameB ? nameA < nameB : a < b;
  });
  return index;
}

constexpr std::array<uint16_t, kInstructionCount> kIndexByMnemonic = BuildIndexByMnemonic();

constexpr std::string_view NameOf(uint16_t index) {
  return kTable[index].Mnemonic();
}
constexpr std::string_view NameOf(std::string_view name) {
  return name;
}

}  // namespace

std::span<const uint16_t> EntriesNamed(std::string_view mnemonic) {
  const auto [first, last] =
      std::equal_range(kIndexByMnemonic.begin(), kIndexByMnemonic.end(), mnemonic,
                       [](const auto& a, const auto& b) { return NameOf(a) < NameOf(b); });
  return {first, last};
}

}  // namespace hd61700
