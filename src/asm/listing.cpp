/*
 * Builds the listing text and sends it through Write, either to the file or to a string in memory.
 * ListStatement turns each statement into a ListingLine and formats it, under the control of flags
 * that ApplyControl sets and ResetControls clears. The map list and address summary use the same
 * path, and most text is first put together in the shared buffer line_.
 */
#include "asm/listing.h"

#include <utility>

#include "asm/banner.h"
#include "common/listing_line.h"
#include "common/text_util.h"

namespace hd61700 {

namespace {

ListingLine LineOf(uint32_t lineNumber, const StatementResult& result, const Statement& statement) {
  ListingLine line;
  line.lineNumber = lineNumber;
  line.address = result.address;
  line.expanded = result.expanded;
  line.bytes = result.Bytes();
  line.length = result.length;
  line.bytesOnFirstLine = result.kind != StatementKind::Org && result.kind != StatementKind::Incbin;
  line.rowsAsData = result.kind == StatementKind::Incbin;
  line.label = statement.label;
  // Without this check a statement with no fields would make subspan(1) reach past the end. The
  // operands are a view into the statement, so the line must not outlive it.
  if (statement.HasField(0)) {
    line.mnemonic = statement.fields[0];
    line.operands = std::span(statement.fields).subspan(1);
  }
  line.comment = statement.comment;
  return line;
}

}  // namespace

void Listing::Write(std::string_view text) {
  if (inMemory_) {
    text_ += text;
  } else {
    file_.Write(text);
  }
}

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
  Write(line_);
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
      // Only noted here: the page break is written after the next statement that is listed, and
      // waits as long as #NOLIST is in force.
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
  // Returns before the echo too, so a suppressed statement does not reach the console either.
  if (suppressed_) {
    return;
  }
  line_.clear();
  AppendListingLine(line_, LineOf(lineNumber, result, statement), ListingLayout{tabLayout_, true});
  // Written out at once, because the echo and WriteHeader below both reuse line_.
  Write(line_);
  if (echo) {
    line_.clear();
    AppendListingLine(line_, LineOf(lineNumber, result, statement), ListingLayout{false, false});
    console_ << line_;
  }
  if (ejectPending_) {
    Write("\f");
    WriteHeader();
    ejectPending_ = false;
  }
}

void Listing::WriteCompletion() {
  Write("\nASSEMBLY COMPLETE, NO ERRORS FOUND\n");
}

// Two symbols a line, each name padded to 16 characters; an Address is
// marked "A".
void Listing::WriteMapList(const SymbolList& symbols) {
  WriteTitle("\n", " - MAP LIST OF [");
  Write(" LABEL           : ADDRESS(hex)  | LABEL           : ADDRESS(hex)\n");
  Write(std::string(67, '-') + "\n");
  // A line is written once it holds its two symbols (or the last one).
  size_t count = 0;
  line_.clear();
  for (const Symbol& symbol : symbols.Symbols()) {
    // With three symbols, the first starts a row, the second ends and writes it, and the third
    // (count 2) starts a row that the check after the loop finishes.
    const bool leftColumn = count % 2 == 0;
    line_ += ' ';
    AppendPadded(line_, symbols.NameOf(symbol), 16);
    line_ += ":   ";
    AppendHex(line_, symbol.value, 4);
    line_ += leftColumn ? "h     " : "h      ";
    line_ += symbol.type == SymbolType::Address ? 'A' : ' ';
    line_ += leftColumn ? " |" : "\n";
    if (!leftColumn) {
      Write(line_);
      line_.clear();
    }
    ++count;
  }
  // An odd count means a left column is still waiting in line_; with an even count, or no symbols,
  // nothing is left to write.
  if (count % 2 == 1) {
    line_ += '\n';
    Write(line_);
  }
}

void Listing::WriteAddressSummary(uint32_t startAddress, uint32_t endAddress,
                                  uint32_t executeAddress) {
  // The first title starts with a line end, which leaves a blank line before the summary.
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
    Write(line_);
  }
}

}  // namespace hd61700
