#include "disasm/disassembly.h"

#include <algorithm>

#include "common/text_util.h"
#include "disasm/reassembly_check.h"

namespace hd61700 {

namespace {

constexpr size_t kDataLineBytes = 8;

// One step of the sweep: an instruction, or one address of data (a byte,
// or a word in word mode).
struct Unit {
  uint16_t address = 0;
  uint16_t length = 1;  // in bytes
  LineContent content = LineContent::Instruction;
  DecodedInstruction instruction;
};

LineContent ContentOf(DecodeFailure failure) {
  switch (failure) {
    case DecodeFailure::CutOff:
      return LineContent::CutOff;
    case DecodeFailure::NotReproducible:
      return LineContent::NotReproducible;
    case DecodeFailure::NotInTable:
      break;
  }
  return LineContent::NotInTable;
}

class ImageSweep {
 public:
  ImageSweep(const ProgramImage& image, std::span<const AddressRange> data)
      : image_(image), data_(data) {}

  std::vector<Unit> Units() const {
    std::vector<Unit> units;
    size_t offset = 0;
    while (offset < image_.bytes.size()) {
      units.push_back(UnitAt(offset));
      offset += units.back().length;
    }
    return units;
  }

 private:
  bool Forced(uint32_t first, uint32_t last) const {
    return std::any_of(data_.begin(), data_.end(), [&](const AddressRange& range) {
      return range.first <= last && first <= range.last;
    });
  }

  Unit UnitAt(size_t offset) const {
    const uint16_t address = image_.AddressOf(offset);
    const auto dataLength = static_cast<uint16_t>(image_.BytesPerAddress());
    if (Forced(address, address)) {
      return {address, dataLength, LineContent::ForcedData, {}};
    }
    const DecodeResult decoded = DecodeInstruction(
        std::span<const uint8_t>(image_.bytes).subspan(offset), address, image_.wordMode);
    if (!decoded.instruction) {
      return {address, dataLength, ContentOf(decoded.failure), {}};
    }
    // An instruction may not reach into a data range: it is cut off there.
    const uint32_t last = address + decoded.instruction->length / image_.BytesPerAddress() - 1;
    if (Forced(address, last)) {
      return {address, dataLength, LineContent::CutOff, {}};
    }
    return {address, decoded.instruction->length, LineContent::Instruction, *decoded.instruction};
  }

  const ProgramImage& image_;
  std::span<const AddressRange> data_;
};

std::vector<uint16_t> TargetsInside(const ProgramImage& image, const std::vector<Unit>& units) {
  const uint32_t end = image.EndAddress();
  std::vector<uint16_t> targets;
  const auto keep = [&](uint16_t target) {
    if (target >= image.start && target < end) {
      targets.push_back(target);
    }
  };
  for (const Unit& unit : units) {
    if (unit.content == LineContent::Instruction) {
      if (const std::optional<uint16_t> target = BranchTarget(unit.instruction)) {
        keep(*target);
      }
    }
  }
  if (image.execute) {
    keep(*image.execute);
  }
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  return targets;
}

// Gathers the data into DB lines of up to eight bytes of one kind; a branch
// target starts a new line, so that it can carry the label.
std::vector<DisassembledLine> GroupLines(const std::vector<Unit>& units,
                                         const std::vector<uint16_t>& targets) {
  std::vector<DisassembledLine> lines;
  for (const Unit& unit : units) {
    const bool isTarget = std::binary_search(targets.begin(), targets.end(), unit.address);
    if (unit.content != LineContent::Instruction && !lines.empty() && !isTarget) {
      DisassembledLine& last = lines.back();
      if (last.content == unit.content && last.length < kDataLineBytes) {
        last.length = static_cast<uint16_t>(last.length + unit.length);
        continue;
      }
    }
    lines.push_back({unit.address, unit.length, unit.content, {}, {}, {}});
  }
  return lines;
}

std::string LabelOf(uint16_t address) {
  return Format("L%04X", address);
}

// Labels the line that holds each target and names the target after it.
TargetNames NameTargets(std::vector<DisassembledLine>& lines,
                        const std::vector<uint16_t>& targets) {
  TargetNames names;
  for (const uint16_t target : targets) {
    auto line = std::upper_bound(
        lines.begin(), lines.end(), target,
        [](uint16_t address, const DisassembledLine& l) { return address < l.address; });
    --line;
    line->label = LabelOf(line->address);
    const uint16_t offset = static_cast<uint16_t>(target - line->address);
    names[target] = offset == 0 ? line->label : line->label + "+" + std::to_string(offset);
  }
  return names;
}

std::string DataOperands(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    text += text.empty() ? "" : ",";
    text += HexByte(byte);
  }
  return text;
}

std::string InstructionLine(const DisassembledLine& line) {
  return line.mnemonic + " " + line.operands;
}

class LineChecker {
 public:
  LineChecker(const ProgramImage& image, const std::vector<DisassembledLine>& lines)
      : image_(image) {
    for (const DisassembledLine& line : lines) {
      // Labels are unique names made from their addresses: none is refused.
      if (!line.label.empty()) {
        static_cast<void>(labels_.InsertSymbol(line.label, line.address, SymbolType::Address));
      }
    }
  }

  bool Reassembles(const DisassembledLine& line, uint8_t level) {
    return ReassemblesTo(InstructionLine(line), BytesOf(line),
                         {labels_, line.address, level, image_.wordMode});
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
// SZ. Lines that assemble differently all the same become DB.
uint8_t CheckLines(const ProgramImage& image, std::vector<DisassembledLine>& lines) {
  LineChecker checker(image, lines);
  uint8_t level = 1;
  for (const DisassembledLine& line : lines) {
    if (line.content == LineContent::Instruction && !checker.Reassembles(line, 1) &&
        checker.Reassembles(line, 0)) {
      level = 0;
      break;
    }
  }
  for (DisassembledLine& line : lines) {
    if (line.content == LineContent::Instruction && !checker.Reassembles(line, level)) {
      line.content = LineContent::AssemblesDifferently;
      line.mnemonic = "DB";
      line.operands = DataOperands(checker.BytesOf(line));
    }
  }
  return level;
}

}  // namespace

Disassembly DisassembleImage(const ProgramImage& image, std::span<const AddressRange> data) {
  const std::vector<Unit> units = ImageSweep(image, data).Units();
  const std::vector<uint16_t> targets = TargetsInside(image, units);
  Disassembly out;
  out.lines = GroupLines(units, targets);
  out.names = NameTargets(out.lines, targets);
  auto unit = units.begin();
  for (DisassembledLine& line : out.lines) {
    while (unit->address != line.address) {
      ++unit;
    }
    if (line.content == LineContent::Instruction) {
      InstructionText text = FormatInstruction(unit->instruction, out.names);
      line.mnemonic = std::move(text.mnemonic);
      line.operands = std::move(text.operands);
    } else {
      line.mnemonic = "DB";
      line.operands = DataOperands(image.BytesAt(line.address, line.length));
    }
  }
  out.level = CheckLines(image, out.lines);
  return out;
}

}  // namespace hd61700
