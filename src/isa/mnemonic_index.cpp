#include "isa/mnemonic_index.h"

#include <algorithm>
#include <array>

#include "isa/instruction_families.h"

namespace hd61700 {

namespace {

constexpr std::array<InstructionEntry, kInstructionCount> kTable = BuildInstructionTable();

constexpr size_t kNameBytes = sizeof(InstructionEntry::mnemonic);
constexpr size_t kIndexBits = 16;
static_assert(kInstructionCount <= (size_t{1} << kIndexBits));
static_assert(kNameBytes * 8 + kIndexBits <= 64);

// A mnemonic's bytes, zero-padded to kNameBytes, first character highest:
// ordering these integers orders the names as strings would.
constexpr uint64_t PackName(std::string_view name) {
  uint64_t packed = 0;
  for (size_t i = 0; i < kNameBytes; ++i) {
    packed = packed << 8 | (i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  }
  return packed;
}

// Every entry's packed mnemonic above its index, sorted: the entries are
// grouped by mnemonic and keep table order within a group, because the
// first fitting entry of a mnemonic is the one chosen. Sorting and searching
// plain integers keeps both the compile-time evaluation and the lookup of
// each statement cheap.
constexpr std::array<uint64_t, kInstructionCount> BuildSortedKeys() {
  std::array<uint64_t, kInstructionCount> keys{};
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = PackName(kTable[i].Mnemonic()) << kIndexBits | i;
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

constexpr std::array<uint64_t, kInstructionCount> kSortedKeys = BuildSortedKeys();

constexpr std::array<uint16_t, kInstructionCount> BuildIndexByMnemonic() {
  std::array<uint16_t, kInstructionCount> index{};
  for (size_t i = 0; i < index.size(); ++i) {
    index[i] = static_cast<uint16_t>(kSortedKeys[i] & ((uint64_t{1} << kIndexBits) - 1));
  }
  return index;
}

constexpr std::array<uint16_t, kInstructionCount> kIndexByMnemonic = BuildIndexByMnemonic();

}  // namespace

std::span<const uint16_t> EntriesNamed(std::string_view mnemonic) {
  // No table name is longer or holds a NUL (which packing would not tell
  // from the padding).
  if (mnemonic.size() > kNameBytes || mnemonic.find('\0') != std::string_view::npos) {
    return {};
  }
  const uint64_t key = PackName(mnemonic) << kIndexBits;
  const auto first = std::lower_bound(kSortedKeys.begin(), kSortedKeys.end(), key);
  const auto last = std::lower_bound(first, kSortedKeys.end(), key + (uint64_t{1} << kIndexBits));
  return std::span<const uint16_t>(kIndexByMnemonic)
      .subspan(static_cast<size_t>(first - kSortedKeys.begin()), static_cast<size_t>(last - first));
}

}  // namespace hd61700
