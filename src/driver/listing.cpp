/*
 * Lays out assembled statements, titles, the symbol map and the address summary as text and writes
 * them to the listing file. A statement is built from left to right by helpers that append to one
 * string: number, address, bytes, label, instruction, then rows for further bytes. ApplyControl
 * sets the flags that ListStatement obeys, so a control must be applied before its line is listed.
 * The member line_ is scratch space shared by the writers, which clear it before they build a
 * line.
 */
#include "driver/listing.h"

#include <algorithm>
#include <utility>

#include "common/listing_columns.h"
#include "common/text_util.h"
#include "driver/banner.h"

namespace hd61700 {

namespace {

constexpr size_t kBytesPerRow = ListingColumns::kBytesPerRow;
constexpr size_t kLabelColumn = ListingColumns::kLabelWidth;
constexpr size_t kMnemonicColumn = ListingColumns::kMnemonicWidth;
constexpr size_t kCommentColumn = ListingColumns::kCommentColumn;
constexpr size_t kTabWidth = 8;

// How one listing line is laid out: spaces or tabs, and whether the comment
// is aligned (the console echo prints it unaligned).
struct Layout {
  bool tabs = false;
  bool alignComment = true;
};

// A statement can be longer than its stored bytes; the rest reads as 0, just as it stands in the
// image.
uint8_t ByteAt(const StatementResult& result, size_t index) {
  const std::span<const uint8_t> bytes = result.Bytes();
  return index < bytes.size() ? bytes[index] : 0;
}

// ORG shows no bytes at all, while #INCBIN leaves them to the continuation rows.
bool ShowsBytesOnFirstLine(const StatementResult& result) {
  return result.length != 0 && result.kind != StatementKind::Org &&
         result.kind != StatementKind::Incbin;
}

// Tabs after a row of bytes: one more when a single byte stands in the row.
std::string_view TabsAfterBytes(const StatementResult& result) {
  return result.length % kBytesPerRow == 1 ? "\t\t" : "\t";
}

// One row of up to four bytes from `first`; the plain layout fills the
// missing ones with blanks.
void AppendByteRow(std::string& text, const StatementResult& result, size_t first,
                   const Layout& layout) {
  // With a length of 6 and a first index of 4, this writes bytes 4 and 5 and, in the plain layout,
  // two blank pairs.
  for (size_t at = first; at < first + kBytesPerRow; ++at) {
    if (at < result.length) {
      AppendHex(text, ByteAt(result, at), 2);
    } else if (!layout.tabs) {
      text += "  ";
    }
  }
}

void AppendCodeColumn(std::string& text, const StatementResult& result, const Layout& layout) {
  // The column is filled even without bytes, so that the label starts at the same place.
  if (!ShowsBytesOnFirstLine(result)) {
    if (layout.tabs) {
      text += "\t\t";
    } else {
      text.append(ListingColumns::kCodeWidth, ' ');
    }
    return;
  }
  AppendByteRow(text, result, 0, layout);
  text += layout.tabs ? TabsAfterBytes(result) : "  ";
}

void AppendLabelColumn(std::string& text, const Statement& statement, const Layout& layout) {
  if (statement.label) {
    const size_t start = text.size();
    text += *statement.label;
    text += ':';
    const size_t width = text.size() - start;
    if (!layout.tabs) {
      // The width includes the colon. A label that fills its column or overruns it gets no blank,
      // and the test keeps the unsigned subtraction from wrapping.
      text.append(width < kLabelColumn ? kLabelColumn - width : 0, ' ');
    } else if (width < kTabWidth) {
      // One tab carries a width of up to 7 to the next stop; from 8 on the label has already
      // reached it.
      text += '\t';
    }
    return;
  }
  // A line with nothing but a comment gets no empty label column, so its comment starts here.
  if (statement.HasField(0)) {
    text.append(layout.tabs ? 1 : kLabelColumn, layout.tabs ? '\t' : ' ');
  }
}

// The mnemonic, operands and comment; the comment is aligned by the column
// count, which starts at 8 for any mnemonic, however long.
void AppendInstructionColumns(std::string& text, const Statement& statement, const Layout& layout) {
  size_t column = 0;
  if (statement.HasField(0)) {
    const std::string& mnemonic = statement.fields[0];
    if (layout.tabs) {
      text += mnemonic;
      if (mnemonic.size() < kMnemonicColumn) {
        text += '\t';
      }
    } else {
      AppendPadded(text, mnemonic, kMnemonicColumn);
    }
    column = kMnemonicColumn;
    // Operand fields are joined without a separator. Five characters of operands bring the column
    // to 8 + 5 = 13.
    for (size_t i = 1; i < statement.fields.size(); ++i) {
      text += statement.fields[i];
      column += statement.fields[i].size();
    }
  }
  if (statement.comment) {
    // A column of 0 means there is no mnemonic, and the comment is then not moved.
    if (column != 0 && layout.alignComment) {
      if (layout.tabs && column <= kCommentColumn + 1) {
        // Column 13 gives 4 - 1 = 3 tabs and column 24 gives 4 - 3 = 1. The subtraction is
        // unsigned, so kCommentColumn must stay low enough to keep the quotient at 4 or less.
        text.append(4 - column / kTabWidth, '\t');
      } else if (!layout.tabs && column <= kCommentColumn) {
        // Operands that run past the comment column are followed by the comment directly.
        text.append(kCommentColumn - column, ' ');
      }
    }
    text += *statement.comment;
  }
}

// Rows of the bytes the first line could not show; an #INCBIN row also
// spells its bytes as a DB line.
void AppendContinuationLines(std::string& text, const StatementResult& result,
                             const Layout& layout) {
  const bool incbin = result.kind == StatementKind::Incbin;
  // #INCBIN starts with its first byte, and a statement with bytes on its first line starts with
  // the second row. Others start at their length, which gives no rows. A DB of 10 bytes gets rows
  // at 4 and 8.
  size_t rowStart = incbin ? 0 : (ShowsBytesOnFirstLine(result) ? kBytesPerRow : result.length);
  for (; rowStart < result.length; rowStart += kBytesPerRow) {
    text.append(ListingColumns::kContinuationIndent, ' ');
    AppendByteRow(text, result, rowStart, layout);
    if (layout.tabs) {
      text += TabsAfterBytes(result);
    }
    if (incbin) {
      text += layout.tabs ? "\tDB\t" : "               DB      ";
      // The last row may be short: of 10 bytes, the row at 8 ends at 10 and its DB names two
      // values.
      const size_t rowEnd = std::min<size_t>(rowStart + kBytesPerRow, result.length);
      for (size_t k = rowStart; k < rowEnd; ++k) {
        // The comma belongs to the following value, so a row reads like &H3E,&H01 with none at the
        // end.
        text += k == rowStart ? "&H" : ",&H";
        AppendHex(text, ByteAt(result, k), 2);
      }
    }
    text += '\n';
  }
}

void AppendStatementLines(std::string& text, uint32_t lineNumber, const StatementResult& result,
                          const Statement& statement, const Layout& layout) {
  AppendDecimal(text, lineNumber, 5);
  text += ':';
  AppendHex(text, result.address, 4);
  text += "  ";
  AppendCodeColumn(text, result, layout);
  AppendLabelColumn(text, statement, layout);
  AppendInstructionColumns(text, statement, layout);
  text += '\n';
  AppendContinuationLines(text, result, layout);
}

}  // namespace

void Listing::WriteHeader() {
  WriteTitle("", " - ASSEMBLY LIST OF [");
}

void Listing::WriteTitle(std::string_view before, std::string_view title) {
  line_.clear();
  line_ += before;
  line_ += kBannerName;
  line_ += kBannerRevision;
  line_ += title;
  line_ += sourceName_;
  line_ += "]\n";
  file_.Write(line_);
}

void Listing::ApplyControl(StatementKind kind) {
  switch (kind) {
    case StatementKind::List:
      suppressed_ = false;
      break;
    case StatementKind::Nolist:
      suppressed_ = true;
      break;
    case StatementKind::Eject:
      // The page break is merely noted. It follows the next line that ListStatement writes, so
      // under NOLIST it waits until lines are listed again.
      ejectPending_ = true;
      break;
    default:
      break;
  }
}

void Listing::ResetControls() {
  suppressed_ = false;
  ejectPending_ = false;
}

void Listing::ListStatement(uint32_t lineNumber, const StatementResult& result,
                            const Statement& statement, bool echo) {
  // Returning here also skips the console echo and leaves a pending page break in place.
  if (suppressed_) {
    return;
  }
  line_.clear();
  AppendStatementLines(line_, lineNumber, result, statement, Layout{tabLayout_, true});
  file_.Write(line_);
  if (echo) {
    line_.clear();
    // The text is built a second time because the console gets blanks for tabs and an unaligned
    // comment.
    AppendStatementLines(line_, lineNumber, result, statement, Layout{false, false});
    console_ << line_;
  }
  if (ejectPending_) {
    // WriteHeader reuses line_, so the break has to wait until the statement's text has been
    // written.
    file_.Write("\f");
    WriteHeader();
    ejectPending_ = false;
  }
}

void Listing::WriteCompletion() {
  file_.Write("\nASSEMBLY COMPLETE, NO ERRORS FOUND\n");
}

// Two symbols a line, each name padded to 16 characters; an Address is
// marked "A".
void Listing::WriteMapList(const SymbolList& symbols) {
  WriteTitle("\n", " - MAP LIST OF [");
  file_.Write(" LABEL           : ADDRESS(hex)  | LABEL           : ADDRESS(hex)\n");
  file_.Write(std::string(67, '-') + "\n");
  // A line is written once it holds its two symbols (or the last one).
  size_t count = 0;
  // WriteTitle has left its title in line_, which must go before the first symbol is added.
  line_.clear();
  for (const Symbol& symbol : symbols.Symbols()) {
    // Even counts go to the left: symbols 0 and 1 share the first line, 2 and 3 the second.
    const bool leftColumn = count % 2 == 0;
    line_ += ' ';
    AppendPadded(line_, symbol.Name(), 16);
    line_ += ":   ";
    AppendHex(line_, symbol.value, 4);
    line_ += leftColumn ? "h     " : "h      ";
    line_ += symbol.type == SymbolType::Address ? 'A' : ' ';
    line_ += leftColumn ? " |" : "\n";
    if (!leftColumn) {
      file_.Write(line_);
      line_.clear();
    }
    ++count;
  }
  // An odd count leaves a half line in line_: of 3 symbols, the third is written here, ending
  // behind the column bar.
  if (count % 2 == 1) {
    line_ += '\n';
    file_.Write(line_);
  }
}

void Listing::WriteAddressSummary(uint32_t startAddress, uint32_t endAddress,
                                  uint32_t executeAddress) {
  // The titles carry their own padding, which lines up the equals signs. The first begins with a
  // line end and so sets the block off by a blank line.
  const std::pair<std::string_view, uint32_t> lines[] = {
      {"\n START ADDRESS   = ", startAddress},
      {" END ADDRESS     = ", endAddress},
      {" EXECUTE ADDRESS = ", executeAddress},
  };
  for (const auto& [title, address] : lines) {
    line_.clear();
    line_ += title;
    AppendHex(line_, address, 4);
    line_ += "h\n";
    file_.Write(line_);
  }
}

}  // namespace hd61700
