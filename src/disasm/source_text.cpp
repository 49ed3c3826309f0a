/*
 * Turns a disassembly into assembler source in two steps. SourceStatements collects the statements
 * in their final order: notes and equates, ORG, START, LEVEL, then the disassembled lines.
 * FormatSource lays them out in columns, with address and bytes in a trailing comment. A statement
 * without a mnemonic becomes a pure comment line, which is how notes on the whole image are
 * written. Statements hold their bytes as spans, so the storage behind those must outlive them.
 */
#include "disasm/source_text.h"

#include "common/text_util.h"
#include "disasm/symbol_names.h"

namespace hd61700 {

namespace {

constexpr size_t kLabelColumn = 8;
constexpr size_t kMnemonicColumn = 8;
constexpr size_t kOperandColumn = 24;

// Why a DB line is data.
std::string_view ReasonOf(LineContent content) {
  switch (content) {
    case LineContent::NotInTable:
      return "no instruction";
    case LineContent::CutOff:
      return "instruction cut off";
    case LineContent::NotReproducible:
      return "the assembler encodes this form differently";
    case LineContent::AssemblesDifferently:
      return "the written instruction would assemble differently";
    // These kinds need no explanation and end in the empty reason below. They are listed instead
    // of caught by a default label, so a compiler that warns about unhandled enumerators can point
    // to a new kind.
    case LineContent::Instruction:
    case LineContent::Data:
    case LineContent::Text:
    case LineContent::Words:
    case LineContent::ForcedData:
      break;
  }
  return "";
}

// START names the execute address; the assembler refuses one below the
// start of the image, which then only a comment can tell. One past the end
// is kept, with a comment that no code of the image is there.
void AddStart(const ProgramImage& image, const Disassembly& disassembly,
              std::vector<SourceStatement>& out) {
  if (!image.execute) {
    return;
  }
  const uint16_t execute = *image.execute;
  if (execute < image.start) {
    // With neither mnemonic nor bytes, StatementText writes the remark alone, as a comment line.
    out.push_back({{},
                   {},
                   {},
                   "execute address " + HexWord(execute) + " lies below the image",
                   image.start,
                   {},
                   {}});
    return;
  }
  const auto name = disassembly.names.find(execute);
  // The operand is the name known for the address, else its number. The end address itself already
  // counts as past the image, hence the >= for the remark.
  out.push_back({{},
                 "START",
                 name != disassembly.names.end() ? name->second : HexWord(execute),
                 execute >= image.EndAddress()
                     ? "execute address " + HexWord(execute) + " lies past the image"
                     : std::string(),
                 image.start,
                 {},
                 {}});
}

// Address 7000 hex with the bytes 3E and 01 gives "7000: 3E 01"; characters, if there are some,
// follow after two blanks.
std::string AddressAndBytes(const SourceStatement& statement) {
  std::string text = Format("%04X:", statement.address);
  for (const uint8_t byte : statement.bytes) {
    text += Format(" %02X", byte);
  }
  if (!statement.characters.empty()) {
    text += "  " + statement.characters;
  }
  return text;
}

std::string StatementText(const SourceStatement& statement) {
  // Directives carry no bytes, so their address is left out of the comment.
  std::string comment = statement.bytes.empty() ? "" : AddressAndBytes(statement);
  if (!statement.remark.empty()) {
    // After the bytes a remark stands in parentheses; without bytes it is the whole comment.
    comment += comment.empty() ? statement.remark : "  (" + statement.remark + ")";
  }
  std::string line;
  // Label and operands are written with a mnemonic or not at all.
  if (!statement.mnemonic.empty()) {
    // A long name keeps a blank before the mnemonic.
    line = PadRight(statement.label.empty() ? "" : statement.label + ": ", kLabelColumn);
    line += PadRight(statement.mnemonic, kMnemonicColumn);
    // Operands are padded just when a comment follows. The semicolon then stands 8 + 8 + 24 = 40
    // characters in, unless a field overruns its column.
    line += comment.empty() ? statement.operands : PadRight(statement.operands, kOperandColumn);
  }
  if (!comment.empty()) {
    line += "; " + comment;
  }
  // A line without operands and comment would end in padding. Blanks at the end of a DB line's
  // characters go as well.
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line + "\n";
}

}  // namespace

// Text of 3 characters and a width of 8 gets 5 blanks. The size test also keeps the unsigned
// subtraction from wrapping for longer text.
std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) {
    text.append(width - text.size(), ' ');
  }
  return text;
}

std::vector<SourceStatement> SourceStatements(const ProgramImage& image,
                                              const Disassembly& disassembly) {
  std::vector<SourceStatement> out;
  if (image.wordMode) {
    out.push_back({{},
                   {},
                   {},
                   "addresses count 16-bit words: assemble with the /w option",
                   image.start,
                   {},
                   {}});
  }
  for (const NamedValue& equate : disassembly.equates) {
    // Equates come before ORG, so their names are defined above the lines that may use them.
    out.push_back({equate.name, "EQU", HexWord(equate.value), {}, image.start, {}, {}});
  }
  out.push_back({{}, "ORG", HexWord(image.start), {}, image.start, {}, {}});
  AddStart(image, disassembly, out);
  // LEVEL is written for level 0 alone; other levels leave no line in the source.
  if (disassembly.level == 0) {
    out.push_back({{}, "LEVEL", "0", {}, image.start, {}, {}});
  }
  for (const DisassembledLine& line : disassembly.lines) {
    std::string remark(ReasonOf(line.content));
    if (!line.note.empty()) {
      // A reason and a note are joined by "; ", and either one alone stands as it is.
      remark += remark.empty() ? line.note : "; " + line.note;
    }
    // The label is cut to its written form here, so a local name appears as ".own" without its
    // scope.
    out.push_back({std::string(WrittenLabel(line.label)), line.mnemonic, line.operands,
                   std::move(remark), line.address, image.BytesAt(line.address, line.length),
                   line.characters});
  }
  return out;
}

std::string FormatSource(const ProgramImage& image, const Disassembly& disassembly) {
  std::string text;
  for (const SourceStatement& statement : SourceStatements(image, disassembly)) {
    text += StatementText(statement);
  }
  return text;
}

}  // namespace hd61700
