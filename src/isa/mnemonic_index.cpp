#include "isa/mnemonic_index.h"

#include <algorithm>
#include <array>

#include "isa/instruction_families.h"

namespace hd61700 {

namespace {

constexpr std::array<InstructionEntry, kInstructionCount> kTable = BuildInstructionTable();

constexpr size_t kIndexBits = 16;
static_assert(kInstructionCount <= (size_t{1} << kIndexBits));
static_assert(sizeof(InstructionEntry::mnemonic) * 8 + kIndexBits <= 64);

// An entry's mnemonic bytes (zero-padded, first character highest) above its
// index: ordering these integers orders the entries by mnemonic, then by
// table position, exactly as comparing the names as strings would. Sorting
// plain integers keeps the compile-time evaluation cheap; comparing string
// views costs a length count and a character loop per comparison.
constexpr uint64_t SortKey(uint16_t index) {
  uint64_t key = 0;
  for (const char c : kTable[index].mnemonic) {
    key = key << 8 | static_cast<uint8_t>(c);
  }
  return key << kIndexBits | index;
}

// Entry indices grouped by mnemonic; within a group they keep table order,
// because the first fitting entry of a mnemonic is the one chosen.
constexpr std::array<uint16_t, kInstructionCount> BuildIndexByMnemonic() {
  std::array<uint64_t, kInstructionCount> keys{};
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = SortKey(static_cast<uint16_t>(i));
  }
  std::sort(keys.begin(), keys.end());
  std::array<uint16_t, kInstructionCount> index{};
  for (size_t i = 0; i < index.size(); ++i) {
    index[i] = static_cast<uint16_t>(keys[i] & ((uint64_t{1} << kIndexBits) - 1));
  }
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
