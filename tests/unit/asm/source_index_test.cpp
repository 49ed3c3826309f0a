// A run that indexes its source gives a host the line map and the places of
// its definitions; the expected values are worked out from the sources.

#include "asm/source_index.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "asm/assembly.h"

namespace hd61700 {

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of the type. These
// overloads therefore stand in hd61700 itself; inside the unnamed namespace below they would not
// be found.
void PrintTo(const SourcePlace& place, std::ostream* out) {
  *out << "file " << place.file << " line " << place.line << " column " << place.column;
}

void PrintTo(const StatementAddress& statement, std::ostream* out) {
  *out << "{";
  PrintTo(statement.place, out);
  *out << ", address " << statement.address << ", length " << statement.length;
  // The call place has a meaning only for a statement that came from a macro expansion, so it is
  // left out for the others.
  if (statement.expanded) {
    *out << ", called from ";
    PrintTo(statement.calledFrom, out);
  }
  *out << (statement.data ? ", data}" : "}");
}

// The two enumerations are printed as their numbers, to be looked up in their declarations when a
// comparison fails.
void PrintTo(const SymbolDefinition& symbol, std::ostream* out) {
  *out << "{" << symbol.name << " = " << symbol.value << ", type " << static_cast<int>(symbol.type)
       << ", origin " << static_cast<int>(symbol.origin) << ", scope '" << symbol.scope << "', ";
  PrintTo(symbol.place, out);
  *out << (symbol.used ? ", used}" : ", unused}");
}

namespace {

// Runs the assembler on main.asm with indexing on. The set argument stands for definitions from
// the command line, so a test can check symbols that have no place in a source.
AssemblyResult AssembleIndexed(const MemoryFiles& files, std::vector<PredefinedSymbol> set = {}) {
  Options options;
  options.SourceName = "main.asm";
  options.IndexSource = true;
  options.Definitions = std::move(set);
  return Assemble(options, files);
}

// The macro TWICE is expanded before and after the include; each expansion
// gives its body's lines a record of their own.
class LineMap : public ::testing::Test {
 protected:
  // The sources are assembled anew for each test. ASSERT macros cannot be used in a constructor,
  // so the status is left for a test body to check.
  LineMap() {
    MemoryFiles files;
    files.Put("main.asm",
              "        ORG &H7000\n"          // 1
              "START0: LD $1,&H41\n"          // 2: 7000, 3 bytes
              "TWICE:  MACRO V\n"             // 3
              "        DB V\n"                // 4
              "        RTN\n"                 // 5
              "        ENDM\n"                // 6
              "        TWICE 1\n"             // 7: 7003 DB, 7004 RTN
              "        #INCLUDE (inc.asm)\n"  // 8
              "        TWICE 2\n");           // 9: 7008 DB, 7009 RTN
    files.Put("inc.asm",
              "; a table\n"           // 1
              "TABLE:  DB 1,2,3\n");  // 2: 7005, 3 bytes
    result_ = AssembleIndexed(files);
  }

  AssemblyResult result_;
};

// File numbers are positions in filesRead, which lists the files in the order they were read:
// main.asm is 0 and the file it includes is 1.
constexpr uint32_t kMain = 0;
constexpr uint32_t kInc = 1;

TEST_F(LineMap, RecordsEveryStatementThatTakesBytesWithItsFileAndCall) {
  ASSERT_EQ(result_.status, 0) << result_.console;
  // The file numbers in the expected records mean something only if this order holds, so it is
  // checked first.
  ASSERT_EQ(result_.filesRead, (std::vector<std::string>{"main.asm", "inc.asm"}));
  const std::vector<StatementAddress> expected = {
      {{kMain, 2, 0}, 0x7000, 3, false, {}, false},
      {{kMain, 4, 0}, 0x7003, 1, true, {kMain, 7, 0}, true},
      {{kMain, 5, 0}, 0x7004, 1, true, {kMain, 7, 0}, false},
      {{kInc, 2, 0}, 0x7005, 3, false, {}, true},
      {{kMain, 4, 0}, 0x7008, 1, true, {kMain, 9, 0}, true},
      {{kMain, 5, 0}, 0x7009, 1, true, {kMain, 9, 0}, false},
  };
  EXPECT_EQ(result_.index.statements, expected);
}

TEST_F(LineMap, FindsTheLineOfAnAddress) {
  const Addressing bytes(false);
  // 7006 is the second byte of the table that starts at 7005, so the lookup has to search by range
  // and not by start address.
  const StatementAddress* table = StatementAt(result_.index, 0x7006, bytes);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->place, (SourcePlace{kInc, 2, 0}));
  const StatementAddress* secondReturn = StatementAt(result_.index, 0x7009, bytes);
  ASSERT_NE(secondReturn, nullptr);
  // Both expansions give the same body line for their RTN. Only the call place shows that this
  // address belongs to the second one.
  EXPECT_EQ(secondReturn->place, (SourcePlace{kMain, 5, 0}));
  EXPECT_EQ(secondReturn->calledFrom, (SourcePlace{kMain, 9, 0}));
  // These are the addresses just before the first statement and just after the last one.
  EXPECT_EQ(StatementAt(result_.index, 0x6FFF, bytes), nullptr);
  EXPECT_EQ(StatementAt(result_.index, 0x700A, bytes), nullptr);
}

TEST_F(LineMap, FindsTheAddressesOfALine) {
  const std::vector<StatementAddress> bodyLine = StatementsOfLine(result_.index, kMain, 4);
  ASSERT_EQ(bodyLine.size(), 2u);
  EXPECT_EQ(bodyLine[0].address, 0x7003);
  EXPECT_EQ(bodyLine[1].address, 0x7008);
  const std::vector<StatementAddress> included = StatementsOfLine(result_.index, kInc, 2);
  ASSERT_EQ(included.size(), 1u);
  EXPECT_EQ(included[0].address, 0x7005);
  // A line that takes no bytes has no address of its own.
  EXPECT_TRUE(StatementsOfLine(result_.index, kMain, 7).empty());
  EXPECT_TRUE(StatementsOfLine(result_.index, kInc, 1).empty());
}

// In word mode a statement spans its bytes rounded up to whole words.
TEST(StatementAt, CoversTheAddressesOfTheStatementsBytes) {
  // The index is filled by hand, which lets the two records overlap in a way that tells the modes
  // apart.
  SourceIndex index;
  index.statements = {{{0, 1, 0}, 0x10, 3, false, {}}, {{0, 2, 0}, 0x12, 1, false, {}}};
  struct Case {
    bool words;
    uint16_t address;
    int line;  // 0: none
  };
  // Three bytes at 0x10 cover 0x10 to 0x12 in byte mode. In word mode they round up to two words,
  // 0x10 and 0x11, so 0x12 belongs to the second record. In byte mode both records cover 0x12, and
  // the first is expected.
  const Case cases[] = {
      {false, 0x0F, 0}, {false, 0x10, 1}, {false, 0x12, 1}, {false, 0x13, 0},
      {true, 0x11, 1},  {true, 0x12, 2},  {true, 0x13, 0},
  };
  for (const Case& c : cases) {
    const StatementAddress* found = StatementAt(index, c.address, Addressing(c.words));
    // A failed lookup becomes 0, which cannot be confused with a real line since the lines here
    // start at 1.
    const int line = found == nullptr ? 0 : static_cast<int>(found->place.line);
    EXPECT_EQ(line, c.line) << "address " << c.address << (c.words ? " in word mode" : "");
  }
}

TEST(SymbolDefinitions, GiveEachSymbolsKindScopeAndPlace) {
  MemoryFiles files;
  files.Put("main.asm",
            "SIZE:   EQU 4\n"       // 1
            "        ORG &H7000\n"  // 2
            "MAIN:   LD $1,SIZE\n"  // 3: 7000, 3 bytes
            ".loop:  RTN\n"         // 4: 7003
            ".n:     EQU 2\n"       // 5
            "  SUB:  JR .loop\n"    // 6: 7004; SUB.loop is not defined yet
            ".loop:  RTN\n");       // 7: 7006
  // DEBUG is defined before the source is read, so it leads the expected list and has an empty
  // place.
  const AssemblyResult result = AssembleIndexed(files, {{"DEBUG", "1"}});
  ASSERT_EQ(result.status, 0) << result.console;
  using enum SymbolOrigin;
  const SymbolType address = SymbolType::Address;
  const SymbolType constant = SymbolType::Constant;
  // A name with a leading dot is joined to the last full label, which is also its scope. The JR
  // stands under SUB and so means SUB.loop, even though that is defined later and MAIN.loop
  // already exists; hence SUB.loop is used and MAIN.loop is not. Columns count from 1, so SUB
  // behind two blanks is at column 3.
  const std::vector<SymbolDefinition> expected = {
      {"DEBUG", 1, constant, CommandLine, "", {}, false},
      {"SIZE", 4, constant, Equ, "", {kMain, 1, 1}, true},
      {"MAIN", 0x7000, address, Label, "", {kMain, 3, 1}, false},
      {"MAIN.loop", 0x7003, address, Label, "MAIN", {kMain, 4, 1}, false},
      {"MAIN.n", 2, constant, Equ, "MAIN", {kMain, 5, 1}, false},
      {"SUB", 0x7004, address, Label, "", {kMain, 6, 3}, false},
      {"SUB.loop", 0x7006, address, Label, "SUB", {kMain, 7, 1}, true},
  };
  EXPECT_EQ(result.index.symbols, expected);
}

// A macro's own local labels belong to each expansion; its definition is
// read from the file that holds it.
TEST(SymbolDefinitions, GiveMacrosAndTheLabelsOfTheirExpansions) {
  MemoryFiles files;
  files.Put("main.asm",
            "        #INCLUDE (macros.asm)\n"  // 1
            "        ORG &H7000\n"             // 2
            "        FILL 5,6\n");             // 3: 7000 DB 5, 7001 JR
  files.Put("macros.asm",
            "; macros\n"                   // 1
            "FILL:   MACRO VALUE,COUNT\n"  // 2
            ".x:     DB VALUE\n"           // 3
            "        JR .x\n"              // 4
            "        ENDM\n"               // 5
            "NONE:   MACRO\n"              // 6
            "        ENDM\n");             // 7
  const AssemblyResult result = AssembleIndexed(files);
  ASSERT_EQ(result.status, 0) << result.console;
  // The include is on the first line of main.asm, so macros.asm is the second file read.
  constexpr uint32_t kMacros = 1;
  // Macros are listed in the order of their definitions with their parameter names. NONE is listed
  // although nothing calls it.
  const std::vector<MacroDefinition> macros = {
      {"FILL", {"VALUE", "COUNT"}, {kMacros, 2, 0}},
      {"NONE", {}, {kMacros, 6, 0}},
  };
  EXPECT_EQ(result.index.macros, macros);
  // The scope FILL#1 is the macro's name with the number of the expansion, which keeps labels of
  // separate expansions apart. The place is the label's line in the macro body, not the line of
  // the call.
  const std::vector<SymbolDefinition> symbols = {
      {"FILL#1.x",
       0x7000,
       SymbolType::Address,
       SymbolOrigin::Label,
       "FILL#1",
       {kMacros, 3, 1},
       true},
  };
  EXPECT_EQ(result.index.symbols, symbols);
}

TEST(SymbolDefinitions, AreGatheredOnlyWhenAsked) {
  MemoryFiles files;
  files.Put("main.asm",
            "        ORG &H7000\n"
            "MAIN:   RTN\n");
  // IndexSource keeps its default here. The source has a label and a statement, so with indexing
  // on, symbols and statements would not be empty.
  Options options;
  options.SourceName = "main.asm";
  const AssemblyResult result = Assemble(options, files);
  ASSERT_EQ(result.status, 0) << result.console;
  EXPECT_TRUE(result.index.statements.empty());
  EXPECT_TRUE(result.index.symbols.empty());
  EXPECT_TRUE(result.index.macros.empty());
}

}  // namespace
}  // namespace hd61700
