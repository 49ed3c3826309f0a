#include "disasm/disassembly.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/text_util.h"
#include "disasm/code_flow.h"
#include "disasm/data_lines.h"
#include "disasm/image_units.h"
#include "disasm/reassembly_check.h"
#include "disasm/symbol_names.h"

namespace hd61700 {

namespace {

std::vector<AddressRange> BothRanges(std::span<const AddressRange> a,
                                     std::span<const AddressRange> b) {
  std::vector<AddressRange> all(a.begin(), a.end());
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

// The addresses that get a label: every target of a jump or call, the
// execute address and the entry points given, the addresses in word tables, the
// named addresses and, when asked, the addresses that code loads.
std::vector<uint16_t> LabelledAddresses(const ProgramImage& image, const CodeFlow& flow,
                                        const std::vector<TableWord>& words,
                                        const DisassemblyRequest& request,
                                        const TargetNames& names) {
  const uint32_t end = image.EndAddress();
  std::set<uint16_t> targets;
  const auto keep = [&](uint16_t target) {
    if (target >= image.start && target < end) {
      targets.insert(target);
    }
  };
  for (const Unit& unit : flow.units) {
    if (unit.content != LineContent::Instruction) {
      continue;
    }
    if (const std::optional<uint16_t> target = BranchTarget(unit.instruction)) {
      keep(*target);
    }
    if (request.dataLabels) {
      if (const std::optional<uint16_t> loaded = LoadedAddress(unit.instruction)) {
        keep(*loaded);
      }
    }
  }
  if (image.execute) {
    keep(*image.execute);
  }
  if (!request.linear) {
    std::for_each(request.entries.begin(), request.entries.end(), keep);
  }
  for (const TableWord& word : words) {
    keep(word.value);
  }
  for (const auto& [address, name] : names) {
    keep(address);
  }
  return {targets.begin(), targets.end()};
}

std::string LabelOf(uint16_t address) {
  return Format("L%04X", address);
}

std::vector<DisassembledLine>::iterator LineHolding(std::vector<DisassembledLine>& lines,
                                                    uint16_t address) {
  auto line = std::upper_bound(lines.begin(), lines.end(), address,
                               [](uint16_t a, const DisassembledLine& l) { return a < l.address; });
  return --line;
}

// A local label stands under the label of its scope: written as ".own",
// it belongs to the last ordinary label before it. One that would land
// under another label gets a label made from its address instead. Each
// line notes its scope, where its operands name local labels by their own
// names.
void KeepLocalLabelsInScope(std::vector<DisassembledLine>& lines) {
  std::string scope;
  for (DisassembledLine& line : lines) {
    const std::string_view own = ScopeOfLabel(line.label);
    if (own.empty() ? !line.label.empty() : own != scope) {
      line.label = own.empty() ? line.label : LabelOf(line.address);
      scope = line.label;
    }
    line.scope = scope;
  }
}

// Labels the line that holds each target and names the target after it.
TargetNames NameTargets(std::vector<DisassembledLine>& lines, const std::vector<uint16_t>& targets,
                        const TargetNames& given) {
  for (const uint16_t target : targets) {
    const auto line = LineHolding(lines, target);
    if (line->label.empty()) {
      const auto name = given.find(line->address);
      line->label = name != given.end() ? name->second : LabelOf(line->address);
    }
  }
  KeepLocalLabelsInScope(lines);
  TargetNames names;
  for (const uint16_t target : targets) {
    const auto line = LineHolding(lines, target);
    const uint16_t offset = static_cast<uint16_t>(target - line->address);
    names[target] = offset == 0 ? line->label : line->label + "+" + std::to_string(offset);
  }
  return names;
}

// Each note goes to the line that holds its address.
void AttachNotes(std::vector<DisassembledLine>& lines,
                 const std::map<uint16_t, std::string>& notes) {
  for (const auto& [address, note] : notes) {
    auto line =
        std::upper_bound(lines.begin(), lines.end(), address,
                         [](uint16_t a, const DisassembledLine& l) { return a < l.address; });
    --line;
    line->note += line->note.empty() ? note : "; " + note;
  }
}

class LineChecker {
 public:
  LineChecker(const ProgramImage& image, const std::vector<NamedValue>& equates,
              const std::vector<DisassembledLine>& lines)
      : image_(image) {
    // The names are usable and unique, and unlike the labels made from
    // addresses: none is refused.
    for (const NamedValue& equate : equates) {
      static_cast<void>(labels_.InsertSymbol(equate.name, equate.value, SymbolType::Constant));
    }
    for (const DisassembledLine& line : lines) {
      // Labels are unique names made from their addresses: none is refused.
      if (!line.label.empty()) {
        static_cast<void>(labels_.InsertSymbol(line.label, line.address, SymbolType::Address));
      }
    }
  }

  bool Reassembles(const DisassembledLine& line, uint8_t level) {
    const std::string text = line.mnemonic + " " + line.operands;
    const CheckContext context{labels_, line.address, level, image_.Units(), line.scope};
    if (line.content == LineContent::Instruction) {
      return ReassemblesTo(text, BytesOf(line), context);
    }
    return DataReassemblesTo(text, BytesOf(line), context);
  }

  std::span<const uint8_t> BytesOf(const DisassembledLine& line) const {
    return image_.BytesAt(line.address, line.length);
  }

 private:
  const ProgramImage& image_;
  SymbolList labels_;
};

// LEVEL 0 is needed when a general form names register 0, 30 or 31: only
// then does matching leave the short forms to the lines that name SX, SY or
// SZ.
uint8_t LevelOf(LineChecker& checker, const std::vector<DisassembledLine>& lines) {
  for (const DisassembledLine& line : lines) {
    if (line.content == LineContent::Instruction && !checker.Reassembles(line, 1) &&
        checker.Reassembles(line, 0)) {
      return 0;
    }
  }
  return 1;
}

class ImageDisassembler {
 public:
  ImageDisassembler(const ProgramImage& image, const DisassemblyRequest& request)
      : image_(image),
        request_(request),
        ranges_(BothRanges(request.data, image.wordMode
                                             ? std::span<const AddressRange>()
                                             : std::span<const AddressRange>(request.words))),
        reader_(image, ranges_),
        words_(image.wordMode ? std::vector<TableWord>() : TableWords(image, request.words)) {
    SortNames();
  }

  Disassembly Run() {
    const CodeFlow flow = Flow();
    const std::vector<uint16_t> targets =
        LabelledAddresses(image_, flow, words_, request_, insideNames_);
    Disassembly out;
    out.equates = equates_;
    if (request_.linear) {
      out.lines = GroupLinear(flow.units, targets);
    } else {
      std::set<uint16_t> breaks(targets.begin(), targets.end());
      for (const auto& [address, note] : flow.notes) {
        breaks.insert(address);
      }
      out.lines = GroupData(image_, flow.units, breaks, request_.words);
    }
    out.names = NameTargets(out.lines, targets, insideNames_);
    for (const NamedValue& equate : equates_) {
      if (outsideNames_.contains(equate.value) && outsideNames_.at(equate.value) == equate.name) {
        out.names[equate.value] = equate.name;
      }
    }
    AttachNotes(out.lines, flow.notes);
    for (const Unit& unit : flow.units) {
      if (unit.content == LineContent::Instruction) {
        instructions_[unit.address] = unit.instruction;
      }
    }
    for (DisassembledLine& line : out.lines) {
      WriteText(line, out.names, request_.dataLabels);
    }
    out.level = CheckLines(out.lines, out.names);
    out.summary = Summary(out.lines, flow);
    return out;
  }

 private:
  CodeFlow Flow() const {
    if (request_.linear) {
      return {reader_.LinearUnits(), {}, {}, 0};
    }
    std::vector<uint16_t> entries = request_.entries;
    if (image_.execute) {
      entries.push_back(*image_.execute);
    }
    for (const TableWord& word : words_) {
      if (!reader_.Forced(word.value, word.value)) {
        entries.push_back(word.value);
      }
    }
    return FollowFlow(image_, reader_, entries, request_.code);
  }

  // The given names that can stand in the source, each name once: those
  // of addresses inside the image become labels, the others EQU lines
  // like the constants.
  void SortNames() {
    std::set<std::string> taken;
    const auto take = [&taken](const std::string& name) {
      return taken.insert(CopyUpper(name)).second;
    };
    for (const auto& [address, name] : request_.names) {
      const bool inside = reader_.Inside(address);
      if (!(inside ? IsUsableLabelName(name) : IsUsableName(name)) || !take(name)) {
        continue;
      }
      if (inside) {
        insideNames_[address] = name;
      } else {
        outsideNames_[address] = name;
        equates_.push_back({name, address});
      }
    }
    for (const NamedValue& constant : request_.constants) {
      if (IsUsableName(constant.name) && take(constant.name)) {
        equates_.push_back(constant);
      }
    }
  }

  void WriteText(DisassembledLine& line, const TargetNames& names, bool nameLoaded) const {
    if (line.content == LineContent::Instruction) {
      InstructionText text =
          FormatInstruction(instructions_.at(line.address), names, nameLoaded, line.scope);
      line.mnemonic = std::move(text.mnemonic);
      line.operands = std::move(text.operands);
      return;
    }
    WriteDataText(image_, line, names, !request_.linear);
  }

  // Lines that do not assemble to their bytes are written again: an
  // instruction without names for the addresses it loads, then with every
  // address as a number, else as DB; text and word tables as DB.
  uint8_t CheckLines(std::vector<DisassembledLine>& lines, const TargetNames& names) const {
    LineChecker checker(image_, equates_, lines);
    const uint8_t level = LevelOf(checker, lines);
    for (DisassembledLine& line : lines) {
      if (checker.Reassembles(line, level)) {
        continue;
      }
      if (line.content == LineContent::Instruction) {
        WriteText(line, names, false);
        if (checker.Reassembles(line, level)) {
          continue;
        }
        WriteText(line, {}, false);
        if (checker.Reassembles(line, level)) {
          continue;
        }
        line.content = LineContent::AssemblesDifferently;
      } else {
        line.content = LineContent::Data;
      }
      WriteDataText(image_, line, names, !request_.linear);
    }
    return level;
  }

  DisassemblySummary Summary(const std::vector<DisassembledLine>& lines,
                             const CodeFlow& flow) const {
    DisassemblySummary summary;
    for (const DisassembledLine& line : lines) {
      (line.content == LineContent::Instruction ? summary.codeBytes : summary.dataBytes) +=
          line.length;
      summary.textBytes += line.content == LineContent::Text ? line.length : 0;
    }
    summary.entries = flow.entries;
    summary.indirectJumps = flow.indirectJumps;
    return summary;
  }

  const ProgramImage& image_;
  const DisassemblyRequest& request_;
  std::vector<AddressRange> ranges_;
  ImageReader reader_;
  std::vector<TableWord> words_;
  TargetNames insideNames_;
  TargetNames outsideNames_;
  std::vector<NamedValue> equates_;
  std::map<uint16_t, Instruction> instructions_;
};

}  // namespace

Disassembly DisassembleImage(const ProgramImage& image, const DisassemblyRequest& request) {
  return ImageDisassembler(image, request).Run();
}

}  // namespace hd61700
