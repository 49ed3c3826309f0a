#include "common/listing_line.h"

#include <algorithm>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr size_t kBytesPerRow = 4;
constexpr size_t kCodeWidth = 10;   // four byte pairs and two spaces
constexpr size_t kLabelWidth = 13;  // label and colon
constexpr size_t kMnemonicWidth = 8;
constexpr size_t kCommentColumn = 30;       // counted from the mnemonic
constexpr size_t kContinuationIndent = 12;  // where continuation bytes start
constexpr size_t kTabWidth = 8;

uint8_t ByteAt(const ListingLine& line, size_t index) {
  return index < line.bytes.size() ? line.bytes[index] : 0;
}

bool ShowsBytesOnFirstLine(const ListingLine& line) {
  return line.length != 0 && line.bytesOnFirstLine;
}

// Tabs after a row of bytes: one more when a single byte stands in the row.
std::string_view TabsAfterBytes(const ListingLine& line) {
  return line.length % kBytesPerRow == 1 ? "\t\t" : "\t";
}

// One row of up to four bytes from `first`; the plain layout fills the
// missing ones with blanks.
void AppendByteRow(std::string& text, const ListingLine& line, size_t first,
                   const ListingLayout& layout) {
  for (size_t at = first; at < first + kBytesPerRow; ++at) {
    if (at < line.length) {
      AppendHex(text, ByteAt(line, at), 2);
    } else if (!layout.tabs) {
      text += "  ";
    }
  }
}

void AppendCodeColumn(std::string& text, const ListingLine& line, const ListingLayout& layout) {
  if (!ShowsBytesOnFirstLine(line)) {
    if (layout.tabs) {
      text += "\t\t";
    } else {
      text.append(kCodeWidth, ' ');
    }
    return;
  }
  AppendByteRow(text, line, 0, layout);
  text += layout.tabs ? TabsAfterBytes(line) : "  ";
}

void AppendLabelColumn(std::string& text, const ListingLine& line, const ListingLayout& layout) {
  if (line.label) {
    const size_t start = text.size();
    text += *line.label;
    text += ':';
    const size_t width = text.size() - start;
    if (!layout.tabs) {
      text.append(width < kLabelWidth ? kLabelWidth - width : 0, ' ');
    } else if (width < kTabWidth) {
      text += '\t';
    }
    return;
  }
  if (line.mnemonic) {
    text.append(layout.tabs ? 1 : kLabelWidth, layout.tabs ? '\t' : ' ');
  }
}

// The mnemonic, operands and comment; the comment is aligned by the column
// count, which starts at 8 for any mnemonic, however long.
void AppendInstructionColumns(std::string& text, const ListingLine& line,
                              const ListingLayout& layout) {
  size_t column = 0;
  if (line.mnemonic) {
    const std::string_view mnemonic = *line.mnemonic;
    if (layout.tabs) {
      text += mnemonic;
      if (mnemonic.size() < kMnemonicWidth) {
        text += '\t';
      }
    } else {
      AppendPadded(text, mnemonic, kMnemonicWidth);
    }
    column = kMnemonicWidth;
    for (const std::string& operand : line.operands) {
      text += operand;
      column += operand.size();
    }
  }
  if (line.comment) {
    if (column != 0 && layout.alignComment) {
      if (layout.tabs && column <= kCommentColumn + 1) {
        text.append(4 - column / kTabWidth, '\t');
      } else if (!layout.tabs && column <= kCommentColumn) {
        text.append(kCommentColumn - column, ' ');
      }
    }
    text += *line.comment;
  }
}

// Rows of the bytes the first line could not show; an #INCBIN row also
// spells its bytes as a DB line.
void AppendContinuationLines(std::string& text, const ListingLine& line,
                             const ListingLayout& layout) {
  size_t rowStart =
      line.rowsAsData ? 0 : (ShowsBytesOnFirstLine(line) ? kBytesPerRow : line.length);
  for (; rowStart < line.length; rowStart += kBytesPerRow) {
    text.append(kContinuationIndent, ' ');
    AppendByteRow(text, line, rowStart, layout);
    if (layout.tabs) {
      text += TabsAfterBytes(line);
    }
    if (line.rowsAsData) {
      text += layout.tabs ? "\tDB\t" : "               DB      ";
      const size_t rowEnd = std::min<size_t>(rowStart + kBytesPerRow, line.length);
      for (size_t k = rowStart; k < rowEnd; ++k) {
        text += k == rowStart ? "&H" : ",&H";
        AppendHex(text, ByteAt(line, k), 2);
      }
    }
    text += '\n';
  }
}

}  // namespace

void AppendListingLine(std::string& text, const ListingLine& line, const ListingLayout& layout) {
  AppendDecimal(text, line.lineNumber, 5);
  text += ':';
  AppendHex(text, line.address, 4);
  text += line.expanded ? "+ " : "  ";
  AppendCodeColumn(text, line, layout);
  AppendLabelColumn(text, line, layout);
  AppendInstructionColumns(text, line, layout);
  text += '\n';
  AppendContinuationLines(text, line, layout);
}

}  // namespace hd61700
