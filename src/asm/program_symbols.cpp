/*
 * Builds the symbol file from a finished index by way of a map with one entry per address. The
 * statements are painted into the map first, because both the kinds of the labels and the CODE and
 * DATA ranges are read from it and so agree with each other. The index itself is only read.
 */
#include "asm/program_symbols.h"

#include <algorithm>
#include <array>
#include <memory>

#include "common/address_space.h"

namespace hd61700 {

namespace {

enum class Content : uint8_t { None, Code, Data };

using ContentMap = std::array<Content, kAddressSpace>;

// What each address holds: the first statement placed there decides.
std::unique_ptr<ContentMap> MapContent(const SourceIndex& index, Addressing addressing) {
  // Kept on the heap, as an array over the whole address space is large for a stack frame.
  auto map = std::make_unique<ContentMap>();
  map->fill(Content::None);
  for (const StatementAddress& statement : index.statements) {
    const Content content = statement.data ? Content::Data : Content::Code;
    // The length is in bytes even in word mode, so it is converted to a number of addresses before
    // it serves as a range.
    const uint32_t addresses = addressing.AddressesOf(addressing.Occupied(statement.length));
    // The sum is taken in 32 bits, so a statement running past the last address is cut off there
    // and does not wrap to 0.
    for (uint32_t at = statement.address; at < statement.address + addresses && at < kAddressSpace;
         ++at) {
      if ((*map)[at] == Content::None) {
        (*map)[at] = content;
      }
    }
  }
  return map;
}

// The runs of addresses that hold `content`, in address order.
std::vector<RangeRecord> RangesOf(const ContentMap& map, Content content) {
  std::vector<RangeRecord> ranges;
  for (uint32_t at = 0; at < kAddressSpace; ++at) {
    if (map[at] != content) {
      continue;
    }
    // Both ends are inclusive: addresses 5, 6, 7 and 9 give the runs 5 to 7 and 9 to 9.
    if (!ranges.empty() && ranges.back().last + 1u == at) {
      ranges.back().last = static_cast<uint16_t>(at);
    } else {
      ranges.push_back({static_cast<uint16_t>(at), static_cast<uint16_t>(at)});
    }
  }
  return ranges;
}

SymbolKind KindOf(const SymbolDefinition& symbol, const ContentMap& map) {
  // Only labels consult the map; an EQU whose value happens to fall on code stays an Equ.
  switch (symbol.origin) {
    case SymbolOrigin::Equ:
      return SymbolKind::Equ;
    case SymbolOrigin::CommandLine:
      return SymbolKind::Defined;
    case SymbolOrigin::Label:
      break;
  }
  switch (map[symbol.value]) {
    case Content::Code:
      return SymbolKind::Code;
    case Content::Data:
      return SymbolKind::Data;
    // Nothing was placed at the label's address, as with a label after the last statement.
    case Content::None:
      break;
  }
  return SymbolKind::Label;
}

}  // namespace

SymbolFile ProgramSymbols(const SourceIndex& index, std::optional<uint16_t> entry,
                          Addressing addressing) {
  const std::unique_ptr<ContentMap> map = MapContent(index, addressing);
  SymbolFile file;
  file.symbols.reserve(index.symbols.size());
  for (const SymbolDefinition& symbol : index.symbols) {
    file.symbols.push_back({symbol.name, symbol.value, symbol.type, KindOf(symbol, *map)});
  }
  std::sort(file.symbols.begin(), file.symbols.end(),
            [](const SymbolFileEntry& a, const SymbolFileEntry& b) { return a.name < b.name; });
  for (const MacroDefinition& macro : index.macros) {
    file.macros.push_back(macro.name);
  }
  file.code = RangesOf(*map, Content::Code);
  file.data = RangesOf(*map, Content::Data);
  if (entry) {
    file.entries.push_back(*entry);
  }
  return file;
}

}  // namespace hd61700
