#include "loader/symbol_file.h"

#include <gtest/gtest.h>

#include <string>

namespace hd61700 {
namespace {

// The map list's order is the order of definition; the symbol file's is the
// names' byte order.
TEST(SymbolFile, WritesTheSymbolsSortedByName) {
  SymbolList symbols;
  ASSERT_EQ(symbols.InsertSymbol("MAIN", 0x100, SymbolType::Address), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("MAIN.loop", 0x102, SymbolType::Address), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("COUNT", 12, SymbolType::Constant), ErrorCode::Ok);
  ASSERT_EQ(symbols.InsertSymbol("ABC", 0xFFFF, SymbolType::Constant), ErrorCode::Ok);
  // Values are written as four upper-case hexadecimal digits, so 12 becomes 000C. These symbols
  // were inserted without a kind, so no fourth field follows the name.
  EXPECT_EQ(FormatSymbolFile(SymbolFile{SortedSymbols(symbols)}, "prog.asm"),
            "; hd61700 symbols of prog.asm\n"
            "CONSTANT FFFF ABC\n"
            "CONSTANT 000C COUNT\n"
            "ADDRESS 0100 MAIN\n"
            "ADDRESS 0102 MAIN.loop\n");
}

TEST(SymbolFile, ReadsBackEveryRecord) {
  // The members are filled by position: symbols, code ranges, data ranges, entries. Both ends of a
  // range belong to it, so 0200 to 0200 is a valid range of one address.
  const SymbolFile file{{{"A", 1, SymbolType::Constant}, {"B.x", 0x8000, SymbolType::Address}},
                        {{0x100, 0x1FF}},
                        {{0x200, 0x200}},
                        {0x100, 0x180}};
  const std::string text = FormatSymbolFile(file, "p.asm");
  EXPECT_EQ(text,
            "; hd61700 symbols of p.asm\nCONSTANT 0001 A\nADDRESS 8000 B.x\n"
            "CODE 0100 01FF\nDATA 0200 0200\nENTRY 0100\nENTRY 0180\n");
  const SymbolFileReading reading = ReadSymbolFile(text);
  EXPECT_EQ(reading.failedLine, 0u) << reading.reason;
  EXPECT_EQ(reading.file, file);
}

// A symbol's kind is a fourth field, absent in a file without kinds; a
// macro's name is a record of its own, and may be a symbol's name too.
TEST(SymbolFile, ReadsBackKindsAndMacros) {
  // OLD has the kind Unknown, which is written as no field at all and must read back as Unknown.
  // The macros keep the order given here, WAIT before MAIN, and are not sorted.
  const SymbolFile file{{{"BASE", 0x7000, SymbolType::Address, SymbolKind::Equ},
                         {"COUNT", 3, SymbolType::Constant, SymbolKind::Defined},
                         {"END", 0x7010, SymbolType::Address, SymbolKind::Label},
                         {"MAIN", 0x7000, SymbolType::Address, SymbolKind::Code},
                         {"MAIN.tab", 0x7008, SymbolType::Address, SymbolKind::Data},
                         {"OLD", 0x7004, SymbolType::Address, SymbolKind::Unknown}},
                        {},
                        {},
                        {},
                        {"WAIT", "MAIN"}};
  const std::string text = FormatSymbolFile(file, "p.asm");
  EXPECT_EQ(text,
            "; hd61700 symbols of p.asm\n"
            "ADDRESS 7000 BASE EQU\n"
            "CONSTANT 0003 COUNT DEFINED\n"
            "ADDRESS 7010 END LABEL\n"
            "ADDRESS 7000 MAIN CODE\n"
            "ADDRESS 7008 MAIN.tab DATA\n"
            "ADDRESS 7004 OLD\n"
            "MACRO WAIT\n"
            "MACRO MAIN\n");
  const SymbolFileReading reading = ReadSymbolFile(text);
  EXPECT_EQ(reading.failedLine, 0u) << reading.reason;
  EXPECT_EQ(reading.file, file);
}

// Written by hand: blanks and tabs between fields, CR LF, comments, blank
// lines and lower-case or short hexadecimal values are all taken.
TEST(SymbolFile, ReadsAHandWrittenFile) {
  // The last record has no line end and must still be read.
  const SymbolFileReading reading =
      ReadSymbolFile("\r\n; my names\r\n  ADDRESS\t7000   START\r\nCONSTANT ff N\n\nENTRY 7000");
  ASSERT_EQ(reading.failedLine, 0u) << reading.reason;
  // The reader keeps the order of the file, START before N, and does not sort by name.
  const SymbolFile expected{
      {{"START", 0x7000, SymbolType::Address}, {"N", 0xFF, SymbolType::Constant}},
      {},
      {},
      {0x7000}};
  EXPECT_EQ(reading.file, expected);
}

TEST(SymbolFile, RefusesTheFirstBadLine) {
  const struct {
    const char* text;
    size_t line;
    const char* reason;
  } cases[] = {
      {"LABEL 0100 A\n", 1, "unknown record LABEL"},
      {"ADDRESS 0100\n", 1, "a field is missing"},
      {"ENTRY 0100 0200\n", 1, "too many fields"},
      {"ADDRESS 10000 A\n", 1, "not a hexadecimal value of 1 to 4 digits: 10000"},
      {"CONSTANT 0G A\n", 1, "not a hexadecimal value of 1 to 4 digits: 0G"},
      {"ADDRESS 0100 A-B\n", 1, "not a symbol name: A-B"},
      {"ADDRESS 0100 A\n; fine\nCONSTANT 0001 A\n", 3, "the symbol A is given twice"},
      {"DATA 0200 01FF\n", 1, "the range ends before it begins"},
      {"CODE 0100 XYZ\n", 1, "not a hexadecimal value of 1 to 4 digits: XYZ"},
      {"ADDRESS 0100 A LOCAL\n", 1,
       "not a kind of symbol (CODE, DATA, LABEL, EQU or DEFINED): LOCAL"},
      {"CONSTANT 0100 A EQU 1\n", 1, "too many fields"},
      {"CODE 0100 0200 CODE\n", 1, "too many fields"},
      {"MACRO\n", 1, "a field is missing"},
      {"MACRO A B\n", 1, "too many fields"},
      {"MACRO A.b\n", 1, "not a macro name: A.b"},
      {"MACRO M\nMACRO M\n", 2, "the macro M is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SymbolFileReading reading = ReadSymbolFile(c.text);
    EXPECT_EQ(reading.failedLine, c.line);
    EXPECT_EQ(reading.reason, c.reason);
  }
}

}  // namespace
}  // namespace hd61700
