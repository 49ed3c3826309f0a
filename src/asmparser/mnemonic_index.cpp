#include "asmparser/mnemonic_index.h"

#include <algorithm>
#include <array>

#include "mc/instruction_families.h"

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
// first fitting entry of a mnemonic is the one chosen. Sorting plain
// integers keeps the compile-time evaluation cheap.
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

// Where a mnemonic's entries stand in kIndexByMnemonic, found by hashing the
// packed name, so that a statement's lookup costs a multiplication and a
// probe or two instead of two binary searches.
struct MnemonicGroup {
  uint64_t name = 0;  // packed; 0 marks a free place (no name is empty)
  uint16_t first = 0;
  uint16_t count = 0;
};

constexpr size_t kGroupBits = 10;
constexpr size_t kGroupPlaces = size_t{1} << kGroupBits;

constexpr size_t GroupPlace(uint64_t name) {
  return static_cast<size_t>((name * 0x9E3779B97F4A7C15u) >> (64 - kGroupBits));
}

constexpr std::array<MnemonicGroup, kGroupPlaces> BuildGroups() {
  std::array<MnemonicGroup, kGroupPlaces> groups{};
  size_t first = 0;
  while (first < kSortedKeys.size()) {
    const uint64_t name = kSortedKeys[first] >> kIndexBits;
    size_t last = first;
    while (last < kSortedKeys.size() && kSortedKeys[last] >> kIndexBits == name) {
      ++last;
    }
    size_t place = GroupPlace(name);
    while (groups[place].name != 0) {
      place = (place + 1) % kGroupPlaces;
    }
    groups[place] = {name, static_cast<uint16_t>(first), static_cast<uint16_t>(last - first)};
    first = last;
  }
  return groups;
}

constexpr std::array<MnemonicGroup, kGroupPlaces> kGroups = BuildGroups();

// At most half the places are taken, so that a probe ends soon.
constexpr bool GroupsHalfFree() {
  size_t taken = 0;
  for (const MnemonicGroup& group : kGroups) {
    taken += group.name != 0 ? 1 : 0;
  }
  return taken * 2 <= kGroupPlaces;
}
static_assert(GroupsHalfFree());

}  // namespace

std::span<const uint16_t> EntriesNamed(std::string_view mnemonic) {
  // No table name is longer or holds a NUL (which packing would not tell
  // from the padding).
  if (mnemonic.empty() || mnemonic.size() > kNameBytes ||
      mnemonic.find('\0') != std::string_view::npos) {
    return {};
  }
  const uint64_t name = PackName(mnemonic);
  for (size_t place = GroupPlace(name);; place = (place + 1) % kGroupPlaces) {
    const MnemonicGroup& group = kGroups[place];
    if (group.name == name) {
      return std::span<const uint16_t>(kIndexByMnemonic).subspan(group.first, group.count);
    }
    if (group.name == 0) {
      return {};
    }
  }
}

}  // namespace hd61700
