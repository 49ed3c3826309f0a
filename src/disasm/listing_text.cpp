#include "disasm/listing_text.h"

#include "common/text_util.h"
#include "disasm/source_text.h"

namespace hd61700 {

namespace {

constexpr size_t kBytesPerRow = 4;
constexpr size_t kCodeColumn = 10;
constexpr size_t kLabelColumn = 13;
constexpr size_t kMnemonicColumn = 8;
constexpr size_t kCommentColumn = 30;
constexpr size_t kContinuationIndent = 12;

// Up to four bytes from `first`, each row padded to four.
std::string ByteRow(std::span<const uint8_t> bytes, size_t first) {
  std::string text;
  for (size_t i = first; i < first + kBytesPerRow; ++i) {
    text += i < bytes.size() ? Format("%02X", bytes[i]) : "  ";
  }
  return text;
}

std::string ListingLine(size_t lineNumber, const SourceStatement& statement) {
  std::string text = Format("%05zu:%04X  ", lineNumber, statement.address);
  text +=
      statement.bytes.empty() ? std::string(kCodeColumn, ' ') : ByteRow(statement.bytes, 0) + "  ";
  std::string columns;
  if (!statement.mnemonic.empty()) {
    text += PadRight(statement.label.empty() ? "" : statement.label + ":", kLabelColumn);
    columns = PadRight(statement.mnemonic, kMnemonicColumn) + statement.operands;
  }
  if (!statement.remark.empty()) {
    columns = (columns.empty() ? "" : PadRight(columns, kCommentColumn)) + "; " + statement.remark;
  }
  text += columns + "\n";
  for (size_t row = kBytesPerRow; row < statement.bytes.size(); row += kBytesPerRow) {
    text += std::string(kContinuationIndent, ' ') + ByteRow(statement.bytes, row) + "\n";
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
