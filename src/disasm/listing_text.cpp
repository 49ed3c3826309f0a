#include "disasm/listing_text.h"

#include "common/listing_columns.h"
#include "common/text_util.h"
#include "disasm/source_text.h"

namespace hd61700 {

namespace {

using Columns = ListingColumns;

// Up to four bytes from `first`, each row padded to four.
std::string ByteRow(std::span<const uint8_t> bytes, size_t first) {
  std::string text;
  for (size_t i = first; i < first + Columns::kBytesPerRow; ++i) {
    text += i < bytes.size() ? Format("%02X", bytes[i]) : "  ";
  }
  return text;
}

std::string ListingLine(size_t lineNumber, const SourceStatement& statement) {
  std::string text = Format("%05zu:%04X  ", lineNumber, statement.address);
  text += statement.bytes.empty() ? std::string(Columns::kCodeWidth, ' ')
                                  : ByteRow(statement.bytes, 0) + "  ";
  std::string columns;
  if (!statement.mnemonic.empty()) {
    text += PadRight(statement.label.empty() ? "" : statement.label + ":", Columns::kLabelWidth);
    columns = PadRight(statement.mnemonic, Columns::kMnemonicWidth) + statement.operands;
  }
  if (!statement.remark.empty()) {
    columns = (columns.empty() ? "" : PadRight(columns, Columns::kCommentColumn)) + "; " +
              statement.remark;
  }
  text += columns + "\n";
  for (size_t row = Columns::kBytesPerRow; row < statement.bytes.size();
       row += Columns::kBytesPerRow) {
    text += std::string(Columns::kContinuationIndent, ' ') + ByteRow(statement.bytes, row) + "\n";
  }
  return text;
}

}  // namespace

std::string FormatListing(const ProgramImage& image, const Disassembly& disassembly) {
  std::string text;
  size_t lineNumber = 0;
  for (const SourceStatement& statement : SourceStatements(image, disassembly)) {
    text += ListingLine(++lineNumber, statement);
  }
  return text;
}

}  // namespace hd61700
