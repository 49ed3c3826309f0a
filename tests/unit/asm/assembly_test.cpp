// An assembly in-process keeps every result in memory and writes no file.

#include "asm/assembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

// The source is a real file in a scratch directory, so a test can list that directory after the
// run and catch any file the assembler wrote beside it.
class AssemblyTest : public ScratchDirectory {
 protected:
  // Takes the source name from what WriteFile returns, which is why paths in diagnostics can be
  // compared with PathOf("prog.asm"). The name is fixed, so a second call in the same test would
  // write to the same file.
  Options OptionsFor(const std::string& source) const {
    Options options;
    options.SourceName = WriteFile("prog.asm", source);
    return options;
  }

  // Collects bare entry names from the top level, without descending into subfolders. The
  // iterator's order is unspecified: with one expected name that cannot matter, but a comparison
  // with several names would need a sort first.
  std::vector<std::string> FilesInDirectory() const {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PathOf("")))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(AssemblyTest, KeepsTheProgramListingSymbolsAndOutputsInMemory) {
  Options options = OptionsFor(
      "        ORG &H7000\n"
      "        START MAIN\n"
      "MAIN:   LD $1,&H41\n"
      "        RTN\n");
  // These two settings add the second and third entries of result.outputs; the .bas entry comes
  // first without being asked for.
  options.WriteRawImage = true;
  options.SymbolFile = PathOf("prog.sym");
  const AssemblyResult result = Assemble(options);
  // Fatal on failure, because the checks below index and dereference parts that a successful run
  // fills in; the console text then tells why the run failed.
  ASSERT_EQ(result.status, 0) << result.console;
  EXPECT_EQ(result.start, 0x7000);
  EXPECT_EQ(result.bytes, (std::vector<uint8_t>{0x42, 0x01, 0x41, 0xF7}));
  EXPECT_EQ(result.execute, 0x7000);
  // Has to be an ASSERT, since the next line dereferences the pointer that Find returns.
  ASSERT_NE(result.symbols.Find("MAIN"), nullptr);
  EXPECT_EQ(result.symbols.Find("MAIN")->value, 0x7000);
  EXPECT_NE(result.listing.find("\n00003:7000  420141    MAIN:"), std::string::npos);
  EXPECT_NE(result.listing.find("ASSEMBLY COMPLETE, NO ERRORS FOUND"), std::string::npos);
  ASSERT_EQ(result.outputs.size(), 3u);
  EXPECT_EQ(result.outputs[0].path, PathOf("prog.bas"));
  // A plain literal is enough because the image has no zero byte; with one, this constructor would
  // stop there and a length would have to be passed.
  EXPECT_EQ(result.outputs[1].content, std::string("\x42\x01\x41\xF7"));
  EXPECT_EQ(result.outputs[2].path, PathOf("prog.sym"));
  EXPECT_TRUE(result.diagnostics.empty());
  // Holds although three outputs were produced above: their paths say where they would go, but
  // nothing was written there.
  EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"prog.asm"});
}

TEST_F(AssemblyTest, DiagnosticsAreValuesNamingTheLineAndColumn) {
  const AssemblyResult result =
      Assemble(OptionsFor("        ORG &H7000\n"
                          "        LD $1,NOWHERE\n"));
  EXPECT_NE(result.status, 0);
  // front() on an empty vector is undefined, so an empty list must end the test here.
  ASSERT_FALSE(result.diagnostics.empty());
  const Diagnostic& first = result.diagnostics.front();
  EXPECT_EQ(first.path, PathOf("prog.asm"));
  EXPECT_EQ(first.line, 2u);
  // Columns count from 1: eight blanks, LD in 9 and 10, a blank, $1 in 12 and 13, the comma in 14,
  // so NOWHERE starts in 15.
  EXPECT_EQ(first.column, 15u);
  EXPECT_EQ(first.severity, Severity::Error);
  // Checks just the place and severity prefix; the wording after it is pinned by the table in
  // DiagnosticsNameTheThingAndTheFix.
  EXPECT_TRUE(FirstError(result).starts_with(PathOf("prog.asm") + ":2:15: error: "));
  // A failed run hands back no outputs at all, so a host that writes out whatever it finds here
  // cannot leave a partial program.
  EXPECT_TRUE(result.outputs.empty());
  EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"prog.asm"});
}

// A host gives the source and the files it includes from memory: nothing of
// these names exists on disk.
TEST(AssemblyFromMemory, ReadsTheSourceAndItsIncludesFromTheHost) {
  MemoryFiles files;
  files.Put("main.asm",
            "        ORG &H7000\n"
            "        #INCLUDE (inc.asm)\n"
            "        #INCLUDE (empty.asm)\n"
            "        #INCBIN (data.bin)\n");
  files.Put("inc.asm", "        RTN\n");
  // An empty file still exists: it must be read as contributing nothing and not be reported as
  // missing.
  files.Put("empty.asm", "");
  // The explicit length 3 is needed because of the zero in the middle; without it the string would
  // end after the first byte and the test would lose the 00 02.
  files.Put("data.bin", std::string("\x01\x00\x02", 3));
  Options options;
  options.SourceName = "main.asm";
  const AssemblyResult result = Assemble(options, files);
  ASSERT_EQ(result.status, 0) << result.console;
  // F7 is the RTN from inc.asm, empty.asm adds nothing, and the three bytes of data.bin follow,
  // its zero included.
  EXPECT_EQ(result.bytes, (std::vector<uint8_t>{0xF7, 0x01, 0x00, 0x02}));
  // The order is that of first use, with the main source at the front. Each name stands once, and
  // the empty include and the binary file count as read too.
  EXPECT_EQ(result.filesRead,
            (std::vector<std::string>{"main.asm", "inc.asm", "empty.asm", "data.bin"}));
}

TEST(AssemblyFromMemory, AMissingIncludeNamesThePlacesLookedIn) {
  MemoryFiles files;
  files.Put("main.asm", "        #INCLUDE (gone.asm)\n");
  Options options;
  options.SourceName = "main.asm";
  const AssemblyResult result = Assemble(options, files);
  EXPECT_NE(result.status, 0);
  // Column 18 is the opening parenthesis: #INCLUDE fills columns 9 to 16 and a blank takes 17. The
  // whole text is compared, so the places searched and the bracketed code are pinned as well.
  EXPECT_EQ(FirstError(result),
            "main.asm:1:18: error: cannot open include file gone.asm: no such file; looked for "
            "gone.asm [024]");
}

// Shared by the table tests below: the main source must be stored in files under the name
// main.asm. Indexing is off unless asked for, and without it the notes in these tests carry column
// 0.
AssemblyResult AssembleFromMemory(const MemoryFiles& files, bool indexSource = false) {
  Options options;
  options.SourceName = "main.asm";
  options.IndexSource = indexSource;
  return Assemble(options, files);
}

// The offending text "NOWHERE" takes columns 15 to 21.
TEST(AssemblyFromMemory, ADiagnosticSpansTheOffendingText) {
  MemoryFiles files;
  files.Put("main.asm",
            "        ORG &H7000\n"
            "        LD $1,NOWHERE\n");
  const AssemblyResult result = AssembleFromMemory(files);
  ASSERT_FALSE(result.diagnostics.empty());
  EXPECT_EQ(result.diagnostics.front().column, 15u);
  // The end is exclusive, one past the last character: 15 plus the 7 letters of NOWHERE gives 22.
  EXPECT_EQ(result.diagnostics.front().endColumn, 22u);
  // The line stands directly in the main source, outside any macro or include, so there is no
  // chain to describe.
  EXPECT_TRUE(result.diagnostics.front().notes.empty());
}

// The error's line is the macro's body line; the notes lead from the call
// in the include file out to the main source's #INCLUDE.
TEST(AssemblyFromMemory, ADiagnosticNotesWhereItsLineWasCalledAndIncluded) {
  MemoryFiles files;
  files.Put("main.asm",
            "        ORG &H7000\n"
            "USE:    MACRO\n"
            "        LD $1,NOWHERE\n"
            "        ENDM\n"
            "        #INCLUDE (inc.asm)\n");
  files.Put("inc.asm",
            "; calls it\n"
            "        USE\n");
  const AssemblyResult result = AssembleFromMemory(files);
  ASSERT_FALSE(result.diagnostics.empty());
  const Diagnostic& error = result.diagnostics.front();
  EXPECT_EQ(error.path, "main.asm");
  EXPECT_EQ(error.line, 3u);
  // The message carries the same chain in words, so a reader who sees the text without the notes
  // still learns where the line came from.
  EXPECT_EQ(error.message,
            "undefined symbol NOWHERE (in expansion of macro USE, called from inc.asm:2; in file "
            "included from main.asm:5)");
  // The innermost step comes first, and comparing whole vectors pins that order. A column of 0
  // means the column is not known.
  const std::vector<DiagnosticNote> notes = {{"inc.asm", 2, 0, "macro USE called here"},
                                             {"main.asm", 5, 0, "inc.asm included here"}};
  EXPECT_EQ(error.notes, notes);
}

// A name defined again: the note names the first definition; a run that
// indexes its source knows its column too.
TEST(AssemblyFromMemory, ADefinitionMadeTwiceNotesTheFirst) {
  // One source with a repeated definition. The line belongs to the second definition, where the
  // error is reported, while the notes point back at the first.
  struct Case {
    const char* name;
    const char* source;
    // Decides whether the note can give a column: the same kind of duplicate label yields a real
    // column when true and 0 when false.
    bool indexSource;
    ErrorCode code;
    uint32_t line;
    std::vector<DiagnosticNote> notes;
  };
  // The first label is indented by two blanks so that its column is 3, which tells a real column
  // from a constant 1. The local label is written .x but named in full as MAIN.x, the scope it
  // belongs to. A repeated macro has an error code of its own, and its note says "macro M" and not
  // just the name.
  const Case cases[] = {
      {"label",
       "        ORG &H7000\n"
       "  HERE: RTN\n"
       "HERE:   RTN\n",
       true,
       ErrorCode::LabelAlreadyDefined,
       3,
       {{"main.asm", 2, 3, "first definition of HERE"}}},
      {"local label",
       "        ORG &H7000\n"
       "MAIN:   RTN\n"
       ".x:     RTN\n"
       ".x:     RTN\n",
       true,
       ErrorCode::LabelAlreadyDefined,
       4,
       {{"main.asm", 3, 1, "first definition of MAIN.x"}}},
      {"label of a run that does not index",
       "        ORG &H7000\n"
       "HERE:   RTN\n"
       "HERE:   RTN\n",
       false,
       ErrorCode::LabelAlreadyDefined,
       3,
       {{"main.asm", 2, 0, "first definition of HERE"}}},
      {"macro",
       "M:      MACRO\n"
       "        RTN\n"
       "        ENDM\n"
       "M:      MACRO\n"
       "        ENDM\n",
       false,
       ErrorCode::IllegalMacroName,
       4,
       {{"main.asm", 1, 0, "first definition of macro M"}}},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.Put("main.asm", c.source);
    const AssemblyResult result = AssembleFromMemory(files, c.indexSource);
    // An ASSERT inside the loop leaves the whole test, so the cases after a failing one are not
    // run; the case name shows where it stopped.
    ASSERT_FALSE(result.diagnostics.empty()) << c.name;
    const Diagnostic& error = result.diagnostics.front();
    EXPECT_EQ(error.code, c.code) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_EQ(error.notes, c.notes) << c.name;
  }
}

// The first diagnostic of each source, as standard error prints it: the
// thing the error concerns and, where one is known, the fix.
TEST(AssemblyFromMemory, DiagnosticsNameTheThingAndTheFix) {
  // Each expected text is complete, so a change to a message or to an instruction's operand forms
  // must be repeated here. The column points at the offending operand, or at an operand already
  // written when one is missing: for "LD $1" that is 12, where $1 starts. Where no column is
  // known, as for a label defined twice, the place ends after the line number.
  const struct {
    const char* name;
    // A suggestion appears when one name is close: PSTT gives PST, and the swapped letters of MIAN
    // give MAIN. LDX has several close names, so none is offered. Local labels are compared within
    // their own scope, so .lop under TWO does not find the .loop that belongs to ONE.
    const char* source;
    // Columns in a macro refer to the body as written. After LD $1, LONGPARAMETER fills 15 to 27
    // and the plus sign 28, so NOWHERE is at 29; in the expansion, where the parameter has become
    // 1, it would be at 17. A fault inside the argument has no place in the body, so the
    // parameter's column is reported.
    const char* expected;
  } cases[] = {
      {"operand that no form takes, at its column",
       "        ORG &H7000\n"
       "        ADW $0,5\n",
       "main.asm:2:16: error: illegal operand 5 for ADW; ADW takes: ADW $r,$r[,JR "
       "label]; ADW (IX+$r),$r (IX or IZ, + or -) [009]"},
      {"special register that no form takes",
       "        ORG &H7000\n"
       "        PST PQ,$1\n",
       "main.asm:2:13: error: illegal operand PQ for PST; PST takes: PST "
       "PE|PD|IB|UA|IA|IE,$r[,JR label]; PST PE|PD|IB|UA|IA|IE,n [009]"},
      {"operand missing",
       "        ORG &H7000\n"
       "        LD $1\n",
       "main.asm:2:12: error: LD needs more operands; LD takes: LD "
       "$r,$r|($r)|n[,JR label]; LD "
       "$r,(IX+$r)|(IX+n) (IX or IZ, + or -) [009]"},
      {"count of an M form, five-bit value and optional jump among the forms",
       "        ORG &H7000\n"
       "        ADBM $1\n",
       "main.asm:2:14: error: ADBM needs more operands; ADBM takes: ADBM "
       "$r,$r|n5,c[,JR label] [009]"},
      {"relative jump's target among the forms",
       "        ORG &H7000\n"
       "        JR $1\n",
       "main.asm:2:12: error: illegal operand $1 for JR; JR takes: JR Z|NC|LZ|UZ|NZ|C|LNZ,label; "
       "JR label [009]"},
      {"operand where no form has one",
       "        ORG &H7000\n"
       "        NOP $1\n",
       "main.asm:2:13: error: too many operands for NOP; NOP takes: NOP [009]"},
      {"operand no form takes, where forms have one",
       "        ORG &H7000\n"
       "        RTN $1\n",
       "main.asm:2:13: error: illegal operand $1 for RTN; RTN takes: RTN Z|NC|LZ|UZ|NZ|C|LNZ; RTN "
       "[009]"},
      {"label defined twice",
       "        ORG &H7000\n"
       "MAIN:   NOP\n"
       "MAIN:   NOP\n",
       "main.asm:3: error: label MAIN is already defined at main.asm:2 [013]"},
      {"local label defined twice",
       "        ORG &H7000\n"
       "MAIN:   NOP\n"
       ".x:     NOP\n"
       ".x:     NOP\n",
       "main.asm:4: error: label MAIN.x is already defined at main.asm:3 [013]"},
      {"macro arguments",
       "W:      MACRO A\n"
       "        ENDM\n"
       "        ORG &H7000\n"
       "        W 1,2\n",
       "main.asm:4:9: error: macro W takes 1 argument, 2 given [044]"},
      {"macro without parameters",
       "W:      MACRO\n"
       "        ENDM\n"
       "        ORG &H7000\n"
       "        W 1\n",
       "main.asm:4:9: error: macro W takes 0 arguments, 1 given [044]"},
      {"misspelt macro",
       "WAIT:   MACRO\n"
       "        ENDM\n"
       "        ORG &H7000\n"
       "        WAT\n",
       "main.asm:4:9: error: unknown mnemonic WAT in the AI dialect (did you mean WAIT?) [128]"},
      {"misspelt directive",
       "        ORG &H7000\n"
       "        #INCBN (x.bin)\n",
       "main.asm:2:9: error: unknown mnemonic #INCBN in the AI dialect (did you mean #INCBIN?) "
       "[128]"},
      {"misspelt mnemonic with one close name",
       "        ORG &H7000\n"
       "        PSTT PE,$1\n",
       "main.asm:2:9: error: unknown mnemonic PSTT in the AI dialect (did you mean PST?) [128]"},
      {"misspelt mnemonic with several close names",
       "        ORG &H7000\n"
       "        LDX $1,$2\n",
       "main.asm:2:9: error: unknown mnemonic LDX in the AI dialect [128]"},
      {"misspelt label, letters swapped",
       "        ORG &H7000\n"
       "MAIN:   JP MIAN\n",
       "main.asm:2:12: error: undefined symbol MIAN (did you mean MAIN?) [015]"},
      {"misspelt local label, as written",
       "        ORG &H7000\n"
       "MAIN:   NOP\n"
       ".loop:  JR .lop\n",
       "main.asm:3:12: error: undefined symbol .lop (did you mean .loop?) [015]"},
      {"local label of another scope is no candidate",
       "        ORG &H7000\n"
       "ONE:    NOP\n"
       ".loop:  NOP\n"
       "TWO:    JR .lop\n",
       "main.asm:4:12: error: undefined symbol .lop [015]"},
      {"misspelt special register",
       "        ORG &H7000\n"
       "        LD $1,IZZ\n",
       "main.asm:2:15: error: undefined symbol IZZ (did you mean IZ?) [015]"},
      {"name far from every other",
       "        ORG &H7000\n"
       "MAIN:   JP ELSEWHERE\n",
       "main.asm:2:12: error: undefined symbol ELSEWHERE [015]"},
      {"recursive macro, its chain once",
       "R:      MACRO\n"
       "        R\n"
       "        ENDM\n"
       "        ORG &H7000\n"
       "        R\n",
       "main.asm:2:9: error: call of macro R inside 32 open expansions, the most there may be (in "
       "31 nested expansions of macro R, called from main.asm:2; in expansion of macro R, called "
       "from main.asm:5) [042]"},
      {"missing binary file",
       "        ORG &H7000\n"
       "        #INCBIN (gone.bin)\n",
       "main.asm:2:17: error: cannot open binary file gone.bin: no such file; looked for gone.bin "
       "[027]"},
      {"column in a macro's body line as written, not in its expansion",
       "W:      MACRO LONGPARAMETER\n"
       "        LD $1,LONGPARAMETER+NOWHERE\n"
       "        ENDM\n"
       "        ORG &H7000\n"
       "        W 1\n",
       "main.asm:2:29: error: undefined symbol NOWHERE (in expansion of macro W, called from "
       "main.asm:5) [015]"},
      {"column inside an argument: the parameter's",
       "W:      MACRO P\n"
       "        LD $1,P\n"
       "        ENDM\n"
       "        ORG &H7000\n"
       "        W 1+NOWHERE\n",
       "main.asm:2:15: error: undefined symbol NOWHERE (in expansion of macro W, called from "
       "main.asm:5) [015]"},
  };
  for (const auto& c : cases) {
    MemoryFiles files;
    files.Put("main.asm", c.source);
    const AssemblyResult result = AssembleFromMemory(files);
    // The status is checked apart from the text, so that a run which reports an error and still
    // returns 0 is caught.
    EXPECT_NE(result.status, 0) << c.name;
    EXPECT_EQ(FirstError(result), c.expected) << c.name;
  }
}

// The note of each step of a recursive macro's chain stands once.
TEST(AssemblyFromMemory, ARecursiveMacroNotesEachCallingLineOnce) {
  MemoryFiles files;
  files.Put("main.asm",
            "R:      MACRO\n"
            "        R\n"
            "        ENDM\n"
            "        ORG &H7000\n"
            "        R\n");
  const AssemblyResult result = AssembleFromMemory(files);
  // A runaway recursion must end in one diagnostic and not one for each open level; the check also
  // makes front() below valid.
  ASSERT_EQ(result.diagnostics.size(), 1u);
  const std::vector<DiagnosticNote> notes = {{"main.asm", 2, 0, "macro R called here (31 levels)"},
                                             {"main.asm", 5, 0, "macro R called here"}};
  EXPECT_EQ(result.diagnostics.front().notes, notes);
}

// "NAME MACRO" defines a macro only where the line would otherwise fail:
// a directive, an instruction or a macro already defined keeps its meaning.
TEST(AssemblyFromMemory, NameMacroWithoutColonDefinesOnlyWhereNothingElseWould) {
  // Here the word MACRO can also be an ordinary symbol. In "DB MACRO" the directive wins and the
  // symbol's value 7 is emitted; in "W MACRO" with W already defined, the macro is called with the
  // symbol's value 9.
  const struct {
    const char* name;
    const char* source;
    // Zero for success, otherwise the numeric value of the first error's code, which is why the
    // failing cases cast an ErrorCode.
    int status;
    // Empty for the failing cases: a refused source leaves no bytes in the result.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"definition and call",
       "W MACRO A,B\n"
       "        LD A,B\n"
       "        ENDM\n"
       "        ORG &H100\n"
       "        W $1,5\n",
       0,
       {0x42, 0x01, 0x05}},
      {"lower case, no parameters, a comment",
       "N macro ; nothing\n"
       "        NOP\n"
       "        ENDM\n"
       "        ORG &H100\n"
       "        N\n",
       0,
       {0xF8}},
      {"a directive with the operand MACRO",
       "MACRO:  EQU 7\n"
       "        ORG &H100\n"
       "        DB MACRO\n",
       0,
       {0x07}},
      {"a macro already defined, called with the argument MACRO",
       "W:      MACRO A\n"
       "        DB A\n"
       "        ENDM\n"
       "MACRO:  EQU 9\n"
       "        ORG &H100\n"
       "        W MACRO\n",
       0,
       {0x09}},
      {"a longer word is no MACRO",
       "        ORG &H100\n"
       "W MACROS 1\n",
       static_cast<int>(ErrorCode::OperationTypeMismatch),
       {}},
      {"inside a body, refused like NAME: MACRO",
       "OUTER MACRO\n"
       "INNER MACRO\n"
       "        ENDM\n",
       static_cast<int>(ErrorCode::IllegalMacroBlock),
       {}},
  };
  for (const auto& c : cases) {
    MemoryFiles files;
    files.Put("main.asm", c.source);
    const AssemblyResult result = AssembleFromMemory(files);
    // Both checks go on after a failure, so one run of the test shows every case that differs.
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.console;
    EXPECT_EQ(result.bytes, c.bytes) << c.name;
  }
}

// A keep-going run reports each fault once: a failing statement keeps the
// size the first pass gave it, so no line after it moves and fails too.
TEST(AssemblyFromMemory, KeepGoingReportsNoErrorThatFollowsFromAnother) {
  // In the first case JP holds 0100 to 0102, JR sits at 0103 and FAR at 0182, so the jump's
  // operand is 0182 - 0104 = 7E. Were the failing JP to lose its three bytes in the second pass,
  // JR would slide to 0100 while FAR kept its address; the distance would grow to 129 and JR would
  // fail as well.
  const struct {
    const char* name;
    const char* source;
    // The complete list in order of report, so one further message that merely follows from the
    // first makes the case fail.
    std::vector<std::string> messages;
    // Shows by its address how much room the faulty line kept: none for the repeated label, so the
    // next NOP is at 0101, and none for the DS of unknown size, so NOP stays at 0100. The
    // out-of-range LD keeps three bytes, listed as FF.
    const char* listed;  // a line of the listing
  } cases[] = {
      {"undefined symbol before a jump at the edge of its reach",
       "        ORG &H100\n"
       "        JP NOWHERE\n"
       "        JR FAR\n"
       "        DS 125\n"
       "FAR:    RTN\n",
       {"undefined symbol NOWHERE"},
       "00003:0103  B77E                   JR      FAR"},
      {"a label defined twice: the first pass gave its line no room",
       "        ORG &H100\n"
       "MAIN:   NOP\n"
       "MAIN:   NOP\n"
       "        NOP\n",
       {"label MAIN is already defined at main.asm:2"},
       "00004:0101  F8                     NOP     "},
      {"a size the first pass could not know",
       "        ORG &H100\n"
       "        DS N\n"
       "N:      EQU 2\n"
       "        NOP\n",
       {"N is not defined before this line"},
       "00004:0100  F8                     NOP     "},
      {"an operand out of range keeps its bytes' room",
       "        ORG &H100\n"
       "        LD $1,300\n"
       "        NOP\n",
       {"operand value 300 is outside 0 to 255"},
       "00002:0100  FFFFFF                 LD      $1,300"},
  };
  for (const auto& c : cases) {
    MemoryFiles files;
    files.Put("main.asm", c.source);
    Options options;
    options.SourceName = "main.asm";
    // Set here directly because AssembleFromMemory has no parameter for it.
    options.KeepGoing = true;
    const AssemblyResult result = Assemble(options, files);
    EXPECT_NE(result.status, 0) << c.name;
    std::vector<std::string> messages;
    for (const Diagnostic& diagnostic : result.diagnostics) {
      // Just the message is kept; places and codes are covered by the tests above.
      messages.push_back(diagnostic.message);
    }
    EXPECT_EQ(messages, c.messages) << c.name;
    // The added line feed makes the match reach the end of the line, so trailing blanks count. It
    // also shows that the listing kept in memory ends its lines with a bare line feed, unlike the
    // listing file with its carriage returns.
    EXPECT_NE(result.listing.find(std::string(c.listed) + "\n"), std::string::npos)
        << c.name << "\n"
        << result.listing;
    // Going on after an error gathers more messages but does not turn the run into a success, so
    // no output is offered.
    EXPECT_TRUE(result.outputs.empty()) << c.name;
  }
}

}  // namespace
}  // namespace hd61700
