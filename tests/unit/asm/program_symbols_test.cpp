#include "asm/program_symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "asm/assembly.h"

namespace hd61700 {
namespace {

// The symbol file an in-memory run of `source` would write.
std::string SymbolFileOf(const std::string& source, Options options = {}) {
  MemoryFiles files;
  files.Put("prog.asm", source);
  options.SourceName = "prog.asm";
  options.SymbolFile = "prog.sym";
  options.InMemory = true;
  options.Quiet = true;
  const AssemblyResult result = Assemble(options, files);
  EXPECT_EQ(result.status, 0) << result.console;
  for (const FinalOutput& output : result.outputs) {
    if (output.path == "prog.sym") {
      return output.content;
    }
  }
  return {};
}

// Every kind of symbol, a macro whose expansion has a local label, code
// that the expansion and a data table interrupt, DS as data, and a label
// after the last statement.
TEST(ProgramSymbols, KindsRangesMacrosAndTheEntry) {
  Options options;
  options.Definitions.push_back({"COUNT", "3"});
  EXPECT_EQ(SymbolFileOf("        ORG &H100\n"
                         "        START MAIN\n"
                         "WAIT:   MACRO N\n"
                         ".x:     SB $2,N\n"
                         "        JR NZ,.x\n"
                         "        ENDM\n"
                         "MAIN:   LD $2,COUNT\n"  // 0100
                         "        WAIT 2\n"       // 0103 SB, 0106 JR
                         "TAB:    DB 1,2\n"       // 0108
                         "        DS 2\n"         // 010A
                         "        RTN\n"          // 010C
                         "LAST:\n"                // 010D
                         "FIVE:   EQU 5\n"
                         "ALIAS:  EQU TAB\n",
                         options),
            "; hd61700 symbols of prog.asm\n"
            "ADDRESS 0108 ALIAS EQU\n"
            "CONSTANT 0003 COUNT DEFINED\n"
            "CONSTANT 0005 FIVE EQU\n"
            "ADDRESS 010D LAST LABEL\n"
            "ADDRESS 0100 MAIN CODE\n"
            "ADDRESS 0108 TAB DATA\n"
            "ADDRESS 0103 WAIT#1.x CODE\n"
            "MACRO WAIT\n"
            "CODE 0100 0107\n"
            "CODE 010C 010C\n"
            "DATA 0108 010B\n"
            "ENTRY 0100\n");
}

// Ranges count addresses: in word mode a statement fills whole words.
TEST(ProgramSymbols, RangesCountWordsInWordMode) {
  Options words;
  words.WordMode = true;
  EXPECT_EQ(SymbolFileOf("        ORG &H100\n"
                         "A:      NOP\n"        // word 0100
                         "B:      DB 1,2,3\n",  // words 0101-0102
                         words),
            "; hd61700 symbols of prog.asm\n"
            "ADDRESS 0100 A CODE\n"
            "ADDRESS 0101 B DATA\n"
            "CODE 0100 0100\n"
            "DATA 0101 0102\n");
}

}  // namespace
}  // namespace hd61700
