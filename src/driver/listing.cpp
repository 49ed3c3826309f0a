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

uint8_t ByteAt(const AssemblerState& state, size_t index) {
  switch (state.StatementKind) {
    case KindDs:
      return 0;
    case KindIncbin:
      return index < state.IncludedData.size() ? state.IncludedData[index] : 0;
    default:
      return index < state.EmitBuffer.size() ? state.EmitBuffer[index] : 0;
  }
}

bool ShowsBytesOnFirstLine(const AssemblerState& state) {
  return state.StatementLength != 0 && state.StatementKind != KindOrg &&
         state.StatementKind != KindIncbin;
}

// Tabs after a row of bytes: one more when a single byte stands in the row.
std::string TabsAfterBytes(const AssemblerState& state) {
  return state.StatementLength % kBytesPerRow == 1 ? "\t\t" : "\t";
}

std::string CodeColumn(const AssemblerState& state, const Layout& layout) {
  if (!ShowsBytesOnFirstLine(state)) {
    return layout.tabs ? "\t\t" : std::string(10, ' ');
  }
  std::string text;
  for (size_t i = 0; i < kBytesPerRow; ++i) {
    if (i < state.StatementLength) {
      text += Format("%02X", ByteAt(state, i));
    } else if (!layout.tabs) {
      text += "  ";
    }
  }
  return text + (layout.tabs ? TabsAfterBytes(state) : "  ");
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
std::string ContinuationLines(const AssemblerState& state, const Layout& layout) {
  const bool incbin = state.StatementKind == KindIncbin;
  size_t next = incbin ? 0 : (ShowsBytesOnFirstLine(state) ? kBytesPerRow : state.StatementLength);
  std::string text;
  while (next < state.StatementLength) {
    const size_t rowStart = next;
    text += std::string(12, ' ');
    for (size_t i = 0; i < kBytesPerRow; ++i, ++next) {
      if (next < state.StatementLength) {
        text += Format("%02X", ByteAt(state, next));
      } else if (!layout.tabs) {
        text += "  ";
      }
    }
    if (layout.tabs) {
      text += TabsAfterBytes(state);
    }
    if (incbin) {
      text += layout.tabs ? "\tDB\t" : "               DB      ";
      for (size_t k = rowStart; k < next && k < state.StatementLength; ++k) {
        text += Format(k == rowStart ? "&H%02X" : ",&H%02X", ByteAt(state, k));
      }
    }
    text += "\n";
  }
  return text;
}

std::string StatementLines(uint16_t lineNumber, const AssemblerState& state,
                           const Statement& statement, const Layout& layout) {
  return Format("%05d:%04X  ", lineNumber + 1, state.StatementAddress) + CodeColumn(state, layout) +
         LabelColumn(statement, layout) + InstructionColumns(statement, layout) + "\n" +
         ContinuationLines(state, layout);
}

}  // namespace

void Listing::WriteHeader() {
  file_.Write(
      Format("%s%s - ASSEMBLY LIST OF [%s]\n", kBannerName, kBannerRevision, sourceName_.c_str()));
}

void Listing::ListStatement(uint16_t lineNumber, AssemblerState& state,
                            const Statement& statement) {
  if (state.ListingSuppressed) {
    return;
  }
  file_.Write(StatementLines(lineNumber, state, statement, Layout{tabLayout_, true}));
  if (state.ListingEcho) {
    console_ << StatementLines(lineNumber, state, statement, Layout{false, false});
  }
  if (state.EjectPending) {
    file_.Write("\f");
    WriteHeader();
    state.EjectPending = false;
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

void Listing::WriteAddressSummary(const AssemblerState& state) {
  file_.Write(Format("\n START ADDRESS   = %04Xh\n", state.StartAddress));
  file_.Write(Format(" END ADDRESS     = %04Xh\n", state.LocationCounter - 1));
  file_.Write(Format(" EXECUTE ADDRESS = %04Xh\n", state.ExecuteAddress));
}

}  // namespace hd61700
