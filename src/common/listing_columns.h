#pragma once

#include <cstddef>

namespace hd61700 {

// The columns of a listing line in the plain layout, shared by the
// assembler's listing and the disassembler's listing output.
struct ListingColumns {
  static constexpr size_t kBytesPerRow = 4;
  static constexpr size_t kCodeWidth = 10;   // four byte pairs and two spaces
  static constexpr size_t kLabelWidth = 13;  // label and colon
  static constexpr size_t kMnemonicWidth = 8;
  static constexpr size_t kCommentColumn = 30;       // counted from the mnemonic
  static constexpr size_t kContinuationIndent = 12;  // where continuation bytes start
};

}  // namespace hd61700
