/*
 * Turns the data of a disassembled image into DB and DW lines. Grouping comes first and settles
 * only the address, length and content of each line: GroupLinear merges neighbouring units, while
 * GroupData cuts the data at breaks and lets DataGrouper shape each piece into words, text or
 * plain bytes. WriteDataText then reads the bytes again and fills in the mnemonic and operands
 * according to the content chosen. Addresses are counted in 32 bits, so that data reaching 0xFFFF
 * does not wrap around.
 */
#include "disasm/data_lines.h"

#include <algorithm>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr size_t kDataLineBytes = 8;
// Four words are 8 bytes, as many as a full DB line holds.
constexpr size_t kWordsPerLine = 4;
// A shorter run of printable bytes is more likely numbers than text.
constexpr size_t kMinTextBytes = 4;
constexpr size_t kTextLineBytes = 32;

// Characters a quoted DB operand takes back as they are: printable ASCII
// other than the quote that encloses it.
bool IsTextByte(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E && byte != '"';
}

// For the character column, which unlike a quoted operand can hold the quote itself.
char Shown(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
}

// The first range that holds the address wins when ranges overlap; both ends belong to a range.
const AddressRange* TableHolding(std::span<const AddressRange> tables, uint32_t address) {
  const auto found = std::find_if(tables.begin(), tables.end(), [&](const AddressRange& range) {
    return range.first <= address && address <= range.last;
  });
  return found == tables.end() ? nullptr : &*found;
}

// Cuts one piece of data after another into lines. Table and Plain each add lines and return the
// address after what they covered, which is always past the one they were given, so Piece comes to
// an end.
class DataGrouper {
 public:
  DataGrouper(const ProgramImage& image, std::span<const AddressRange> tables,
              std::vector<DisassembledLine>& lines)
      : image_(image),
        tables_(image.wordMode ? std::span<const AddressRange>() : tables),
        lines_(lines) {}

  // Writes the data from `first` to `last` (one content, no break inside
  // but at `first`).
  void Piece(uint32_t first, uint32_t last, LineContent content) {
    uint32_t address = first;
    while (address <= last) {
      const AddressRange* table = TableHolding(tables_, address);
      // A table is cut off at its own end, but Plain gets the whole rest of the piece and does not
      // look for a table starting further on. A table is sure to begin on a line of its own only
      // if `breaks` holds its first address.
      const uint32_t end = table != nullptr ? std::min<uint32_t>(last, table->last) : last;
      address = table != nullptr ? Table(address, end, content) : Plain(address, end, content);
    }
  }

  // Where the data of `content` starting at `first` ends: before the next
  // break, the next instruction, or data of another kind.
  static size_t RunEnd(const std::vector<Unit>& units, size_t first,
                       const std::set<uint16_t>& breaks) {
    // Counting starts after `first`, so a break at the start of the run itself does not end it.
    // The result is an index into `units`, one past the run.
    size_t end = first + 1;
    while (end < units.size() && units[end].content == units[first].content &&
           !breaks.contains(units[end].address)) {
      ++end;
    }
    return end;
  }

 private:
  // `first` is an address but `length` is in bytes, which differ when an address holds more than
  // one byte.
  void Add(uint32_t first, size_t length, LineContent content) {
    lines_.push_back(
        {static_cast<uint16_t>(first), static_cast<uint16_t>(length), content, {}, {}, {}, {}, {}});
  }

  uint8_t Byte(uint32_t address) const {
    return image_.BytesAt(static_cast<uint16_t>(address), 1)[0];
  }

  // Whole words as DW, four a line; a byte left over as DB.
  uint32_t Table(uint32_t first, uint32_t last, LineContent content) {
    uint32_t address = first;
    // A run of 11 bytes gives a line of four words, a line of one word and a single byte. That
    // byte keeps the content it came with, while the word lines change theirs to Words.
    while (address + 1 <= last) {
      const size_t words = std::min<size_t>(kWordsPerLine, (last - address + 1) / 2);
      Add(address, words * 2, LineContent::Words);
      address += static_cast<uint32_t>(words * 2);
    }
    if (address <= last) {
      Add(address, 1, content);
      ++address;
    }
    return address;
  }

  // Counts the text bytes from `first` on, stopping after `last`; 0 when the first byte is not
  // text.
  size_t TextRun(uint32_t first, uint32_t last) const {
    uint32_t address = first;
    while (address <= last && IsTextByte(Byte(address))) {
      ++address;
    }
    return address - first;
  }

  // Text runs as DB "TEXT", the bytes between as DB lines; in word mode DB
  // lines of whole words only, which keep the code after them on its words.
  uint32_t Plain(uint32_t first, uint32_t last, LineContent content) {
    const size_t perAddress = image_.Units().BytesPerAddress();
    if (image_.wordMode) {
      // With two bytes an address a line takes four addresses, so ten addresses become lines of 4,
      // 4 and 2.
      const size_t addresses = std::min<size_t>(kDataLineBytes / perAddress, last - first + 1);
      Add(first, addresses * perAddress, content);
      return first + static_cast<uint32_t>(addresses);
    }
    // A long run is split every 32 bytes, and its tail is judged anew: of 34 characters the last
    // two are too few for text and go to a DB line.
    if (const size_t run = TextRun(first, last); run >= kMinTextBytes) {
      const size_t length = std::min(run, kTextLineBytes);
      Add(first, length, LineContent::Text);
      return first + static_cast<uint32_t>(length);
    }
    uint32_t address = first;
    // Stops after 8 bytes or just before the next run long enough for text. The bytes AB"CDEF give
    // a line of three bytes, up to the quote, and then the text CDEF. The run at `first` was
    // already found too short, so it is not measured again.
    while (address <= last && address - first < kDataLineBytes &&
           (address == first || TextRun(address, last) < kMinTextBytes)) {
      ++address;
    }
    Add(first, address - first, content);
    return address;
  }

  const ProgramImage& image_;
  std::span<const AddressRange> tables_;
  // The caller's list, to which GroupData also adds the instructions, so pieces must be written in
  // address order.
  std::vector<DisassembledLine>& lines_;
};

std::string DataOperands(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    text += text.empty() ? "" : ",";
    text += HexByte(byte);
  }
  return text;
}

std::string WordOperands(std::span<const uint8_t> bytes, const TargetNames& names) {
  std::string text;
  // Words are stored low byte first: 34 12 reads as 1234 in hexadecimal. A value found in `names`
  // is written as its name. A last odd byte would be left out, but Table makes only lines of even
  // length.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto value = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    const auto name = names.find(value);
    text += text.empty() ? "" : ",";
    text += name != names.end() ? name->second : HexWord(value);
  }
  return text;
}

}  // namespace

std::vector<TableWord> TableWords(const ProgramImage& image, std::span<const AddressRange> tables) {
  std::vector<TableWord> words;
  for (const AddressRange& table : tables) {
    // Steps from the table's start in twos, leaving out an odd last byte.
    for (uint32_t address = table.first; address + 1 <= table.last; address += 2) {
      const std::span<const uint8_t> bytes = image.BytesAt(static_cast<uint16_t>(address), 2);
      words.push_back(
          {static_cast<uint16_t>(address), static_cast<uint16_t>(bytes[0] | bytes[1] << 8)});
    }
  }
  return words;
}

std::vector<DisassembledLine> GroupLinear(const std::vector<Unit>& units,
                                          const std::vector<uint16_t>& targets) {
  std::vector<DisassembledLine> lines;
  for (const Unit& unit : units) {
    // `targets` must be sorted for the binary search. A target always starts a line, so that its
    // address is not buried inside a data line.
    const bool isTarget = std::binary_search(targets.begin(), targets.end(), unit.address);
    if (unit.content != LineContent::Instruction && !lines.empty() && !isTarget) {
      DisassembledLine& last = lines.back();
      // The length is tested before the unit is added, so a line takes units until it holds at
      // least 8 bytes. An instruction before the data has another content and is never extended.
      if (last.content == unit.content && last.length < kDataLineBytes) {
        last.length = static_cast<uint16_t>(last.length + unit.length);
        continue;
      }
    }
    lines.push_back({unit.address, unit.length, unit.content, {}, {}, {}, {}, {}});
  }
  return lines;
}

std::vector<DisassembledLine> GroupData(const ProgramImage& image, const std::vector<Unit>& units,
                                        const std::set<uint16_t>& breaks,
                                        std::span<const AddressRange> tables) {
  // A break between the two bytes of a table's word would split the word.
  std::set<uint16_t> kept;
  for (const uint16_t address : breaks) {
    const AddressRange* table = image.wordMode ? nullptr : TableHolding(tables, address);
    // With a table at 7000, a break at 7003 is dropped and one at 7004 is kept. Outside tables,
    // and in word mode, breaks are kept as they are.
    if (table == nullptr || (address - table->first) % 2 == 0) {
      kept.insert(address);
    }
  }
  std::vector<DisassembledLine> lines;
  DataGrouper grouper(image, tables, lines);
  size_t i = 0;
  while (i < units.size()) {
    const Unit& unit = units[i];
    if (unit.content == LineContent::Instruction) {
      lines.push_back({unit.address, unit.length, unit.content, {}, {}, {}, {}, {}});
      ++i;
      continue;
    }
    const size_t end = DataGrouper::RunEnd(units, i, kept);
    // The piece ends at the last unit's own address, which takes in the whole run only while a
    // data unit covers a single address.
    grouper.Piece(unit.address, units[end - 1].address, unit.content);
    i = end;
  }
  return lines;
}

void WriteDataText(const ProgramImage& image, DisassembledLine& line, const TargetNames& names,
                   bool characters) {
  const std::span<const uint8_t> bytes = image.BytesAt(line.address, line.length);
  switch (line.content) {
    case LineContent::Text:
      line.mnemonic = "DB";
      // The bytes need no escaping, since the Text lines made by Plain hold neither quotes nor
      // unprintable bytes.
      line.operands.assign(1, '"').append(bytes.begin(), bytes.end()).push_back('"');
      line.characters.clear();
      return;
    case LineContent::Words:
      line.mnemonic = "DW";
      line.operands = WordOperands(bytes, names);
      line.characters.clear();
      return;
    default:
      line.mnemonic = "DB";
      line.operands = DataOperands(bytes);
      line.characters.clear();
      if (characters) {
        // One character per byte, added after the clear above, so that writing the same line again
        // does not double the column.
        std::transform(bytes.begin(), bytes.end(), std::back_inserter(line.characters), Shown);
      }
      return;
  }
}

}  // namespace hd61700
