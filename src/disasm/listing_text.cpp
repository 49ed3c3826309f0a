/*
 * Writes a disassembly as listing rows by passing the statements from SourceStatements, in their
 * order, to the shared listing writer. Each statement gets the next line number, and the rows are
 * appended to one string.
 */
#include "disasm/listing_text.h"

#include "common/listing_line.h"
#include "common/text_util.h"
#include "disasm/source_text.h"

namespace hd61700 {

namespace {

// A label shows only beside a mnemonic; a remark becomes the comment.
void AppendStatement(std::string& text, size_t lineNumber, const SourceStatement& statement) {
  const std::string comment = statement.remark.empty() ? "" : "; " + statement.remark;
  ListingLine line;
  line.lineNumber = static_cast<uint32_t>(lineNumber);
  line.address = statement.address;
  line.bytes = statement.bytes;
  line.length = statement.bytes.size();
  if (!statement.mnemonic.empty()) {
    if (!statement.label.empty()) {
      line.label = statement.label;
    }
    line.mnemonic = statement.mnemonic;
    // The operands are already joined by commas and go in as a single element. The span points
    // into the statement, which must stay alive until the row is appended.
    line.operands = std::span(&statement.operands, 1);
  }
  if (!comment.empty()) {
    line.comment = comment;
  }
  AppendListingLine(text, line, ListingLayout{});
}

}  // namespace

std::string FormatListing(const ProgramImage& image, const Disassembly& disassembly) {
  std::string text;
  size_t lineNumber = 0;
  for (const SourceStatement& statement : SourceStatements(image, disassembly)) {
    // Incremented before use, so numbering starts at 1.
    AppendStatement(text, ++lineNumber, statement);
  }
  return text;
}

}  // namespace hd61700
