#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// One statement as a listing line shows it, for the assembler's listing and
// the disassembler's listing output alike.
struct ListingLine {
  uint32_t lineNumber = 0;
  uint32_t address = 0;
  bool expanded = false;  // a line of a macro expansion: "+" after the address
  std::span<const uint8_t> bytes;
  size_t length = 0;                      // bytes the statement takes; those past `bytes` are zero
  bool bytesOnFirstLine = true;           // ORG and #INCBIN show theirs only below
  bool rowsAsData = false;                // #INCBIN: each row of bytes also written as a DB line
  std::optional<std::string_view> label;  // without its colon
  std::optional<std::string_view> mnemonic;
  std::span<const std::string> operands;    // written one after the other
  std::optional<std::string_view> comment;  // with its ';'
};

// Spaces or tabs between the columns, and whether the comment is aligned
// (the console echo of a line prints it unaligned).
struct ListingLayout {
  bool tabs = false;
  bool alignComment = true;
};

// Appends the line "NNNNN:AAAA  BYTES  LABEL: MNEMONIC OPERANDS ;COMMENT"
// and a line for each further row of four bytes.
void AppendListingLine(std::string& text, const ListingLine& line, const ListingLayout& layout);

}  // namespace hd61700
