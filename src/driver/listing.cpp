#include "driver/listing.h"

#include "common/text_util.h"
#include "driver/banner.h"

namespace hd61700 {

namespace {

constexpr size_t kBytesPerRow = 4;
constexpr size_t kLabelColumn = 13;
constexpr size_t kMnemonicColumn = 8;
constexpr size_t kCommentColumn = 30;
constexpr size_t kTabWidth = 8;

// How one listing line is laid out: spaces or tabs, and whether the comment
// is aligned (the console echo prints it unaligned).
struct Layout {
  bool tabs = false;
  bool alignComment = true;
};

std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) {
    text.append(width - text.size(), ' ');
  }
  return text;
}

uint8_t ByteAt(const StatementResult& result, size_t index) {
  const std::span<const uint8_t> bytes = result.Bytes();
  return index < bytes.size() ? bytes[index] : 0;
}

bool ShowsBytesOnFirstLine(const StatementResult& result) {
  return result.length != 0 && result.kind != StatementKind::Org &&
         result.kind != StatementKind::Incbin;
}

// Tabs after a row of bytes: one more when a single byte stands in the row.
std::string TabsAfterBytes(const StatementResult& result) {
  return result.length % kBytesPerRow == 1 ? "\t\t" : "\t";
}

std::string CodeColumn(const StatementResult& result, const Layout& layout) {
  if (!ShowsBytesOnFirstLine(result)) {
    return layout.tabs ? "\t\t" : std::string(10, ' ');
  }
  std::string text;
  for (size_t i = 0; i < kBytesPerRow; ++i) {
    if (i < result.length) {
      text += Format("%02X", ByteAt(result, i));
    } else if (!layout.tabs) {
      text += "  ";
    }
  }
  return text + (layout.tabs ? TabsAfterBytes(result) : "  ");
}

std::string LabelColumn(const Statement& statement, const Layout& layout) {
  if (statement.label) {
    const std::string label = *statement.label + ":";
    if (!layout.tabs) {
      return PadRight(label, kLabelColumn);
    }
    return label.size() < kTabWidth ? label + "\t" : label;
  }
  if (statement.HasField(0)) {
    return layout.tabs ? "\t" : std::string(kLabelColumn, ' ');
  }
  return {};
}

// The mnemonic, operands and comment; the comment is aligned by the column
// count, which starts at 8 for any mnemonic, however long.
std::string InstructionColumns(const Statement& statement, const Layout& layout) {
  std::string text;
  size_t column = 0;
  if (statement.HasField(0)) {
    const std::string& mnemonic = statement.fields[0];
    if (layout.tabs) {
      text = mnemonic.size() < kMnemonicColumn ? mnemonic + "\t" : mnemonic;
    } else {
      text = PadRight(mnemonic, kMnemonicColumn);
    }
    column = kMnemonicColumn;
    for (size_t i = 1; i < statement.fields.size(); ++i) {
      text += statement.fields[i];
      column += statement.fields[i].size();
    }
  }
  if (statement.comment) {
    if (column != 0 && layout.alignComment) {
      if (layout.tabs && column <= kCommentColumn + 1) {
        text.append(4 - column / kTabWidth, '\t');
      } else if (!layout.tabs && column <= kCommentColumn) {
        text.append(kCommentColumn - column, ' ');
      }
    }
    text += *statement.comment;
  }
  return text;
}

// Rows of the bytes the first line could not show.
std::string ContinuationLines(const StatementResult& result, const Layout& layout) {
  const bool incbin = result.kind == StatementKind::Incbin;
  size_t next = incbin ? 0 : (ShowsBytesOnFirstLine(result) ? kBytesPerRow : result.length);
  std::string text;
  while (next < result.length) {
    const size_t rowStart = next;
    text += std::string(12, ' ');
    for (size_t i = 0; i < kBytesPerRow; ++i, ++next) {
      if (next < result.length) {
        text += Format("%02X", ByteAt(result, next));
      } else if (!layout.tabs) {
        text += "  ";
      }
    }
    if (layout.tabs) {
      text += TabsAfterBytes(result);
    }
    if (incbin) {
      text += layout.tabs ? "\tDB\t" : "               DB      ";
      for (size_t k = rowStart; k < next && k < result.length; ++k) {
        text += Format(k == rowStart ? "&H%02X" : ",&H%02X", ByteAt(result, k));
      }
    }
    text += "\n";
  }
  return text;
}

std::string StatementLines(uint32_t lineNumber, const StatementResult& result,
                           const Statement& statement, const Layout& layout) {
  return Format("%05u:%04X  ", lineNumber, result.address) + CodeColumn(result, layout) +
         LabelColumn(statement, layout) + InstructionColumns(statement, layout) + "\n" +
         ContinuationLines(result, layout);
}

}  // namespace

void Listing::WriteHeader() {
  file_.Write(
      Format("%s%s - ASSEMBLY LIST OF [%s]\n", kBannerName, kBannerRevision, sourceName_.c_str()));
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
  if (suppressed_) {
    return;
  }
  file_.Write(StatementLines(lineNumber, result, statement, Layout{tabLayout_, true}));
  if (echo) {
    console_ << StatementLines(lineNumber, result, statement, Layout{false, false});
  }
  if (ejectPending_) {
    file_.Write("\f");
    WriteHeader();
    ejectPending_ = false;
  }
}

void Listing::WriteCompletion() {
  file_.Write("\nASSEMBLY COMPLETE, NO ERRORS FOUND\n");
}

void Listing::WriteMapList(const SymbolList& symbols) {
  file_.Write(
      Format("\n%s%s - MAP LIST OF [%s]\n", kBannerName, kBannerRevision, sourceName_.c_str()));
  file_.Write(" LABEL           : ADDRESS(hex)  | LABEL           : ADDRESS(hex)\n");
  file_.Write(std::string(67, '-') + "\n");
  size_t count = 0;
  for (const Symbol& symbol : symbols.Symbols()) {
    const char* mark = symbol.type == Address ? "A" : " ";
    const char* format = count % 2 == 0 ? " %-16s:   %04Xh     %s |" : " %-16s:   %04Xh      %s\n";
    file_.Write(Format(format, symbol.name.c_str(), symbol.value, mark));
    ++count;
  }
  if (count % 2 == 1) {
    file_.Write("\n");
  }
}

void Listing::WriteAddressSummary(uint32_t startAddress, uint32_t endAddress,
                                  uint32_t executeAddress) {
  file_.Write(Format("\n START ADDRESS   = %04Xh\n", startAddress));
  file_.Write(Format(" END ADDRESS     = %04Xh\n", endAddress));
  file_.Write(Format(" EXECUTE ADDRESS = %04Xh\n", executeAddress));
}

}  // namespace hd61700
