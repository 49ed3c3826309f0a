/*
 * Runs the whole disassembler on small files in a scratch directory and compares its exit status,
 * its source text and its messages with exact expectations. A test writes its input, builds
 * options for that path and calls the fixture's Run, which leaves both streams' text in members
 * for the checks that follow. The cases cover raw binaries, word addressing, refused input, files
 * of several programs and byte-order marks. The last test closes the loop with the assembler: it
 * assembles in memory, disassembles with the symbol file and assembles the result again.
 */
#include "disasm/disassembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "asm/assembly.h"
#include "loader/symbol_file.h"
#include "test_support.h"

namespace hd61700 {
namespace {

static_assert(!std::is_copy_constructible_v<Disassembler>);
static_assert(!std::is_move_constructible_v<Disassembler>);

class DisassemblerRun : public ScratchDirectory {
 protected:
  // Takes the options by value, so that a test can change its own copy and run again. Both members
  // are overwritten by each run, so they must be checked before the next one.
  int Run(DisassemblerOptions options) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = Disassembler(std::move(options), out, err).Run();
    output = out.str();
    diagnostics = err.str();
    return status;
  }

  DisassemblerOptions OptionsFor(const std::string& input) const {
    DisassemblerOptions options;
    options.inputName = PathOf(input);
    return options;
  }

  std::string output;
  std::string diagnostics;
};

TEST_F(DisassemblerRun, RawBinaryLoadsAtTheGivenOrigin) {
  WriteFile("p.bin", std::vector<uint8_t>{0xF8, 0xF7});
  DisassemblerOptions options = OptionsFor("p.bin");
  options.org = 0x7000;
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output,
            "        ORG     &H7000\n"
            "        NOP                             ; 7000: F8\n"
            "        RTN                             ; 7001: F7\n");
  EXPECT_EQ(diagnostics, "");
}

TEST_F(DisassemblerRun, WordOptionCountsTheOriginAndTheAddressesInWords) {
  WriteFile("p.bin", std::vector<uint8_t>{0xF8, 0x00, 0xB7, 0x80});
  DisassemblerOptions options = OptionsFor("p.bin");
  // The origin counts words here, so the four bytes fill words 7000 and 7001. The JR's
  // displacement byte 80 is a backward 0 from its only word, which makes it jump to itself at
  // L7001.
  options.org = 0x7000;
  options.wordMode = true;
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output,
            "; addresses count 16-bit words: assemble with the /w option\n"
            "        ORG     &H7000\n"
            "        NOP                             ; 7000: F8 00\n"
            "L7001:  JR      L7001                   ; 7001: B7 80\n");
}

TEST_F(DisassemblerRun, OutputFileGetsTheSourceWithCrLf) {
  WriteFile("p.bin", std::vector<uint8_t>{0xF8});
  DisassemblerOptions options = OptionsFor("p.bin");
  options.outputName = PathOf("p.asm");
  // With an output name the stream stays empty and the file gets CR LF line ends, where the stream
  // has LF alone. No origin is set, so the raw binary starts at 0.
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output, "");
  EXPECT_EQ(ReadFile("p.asm"),
            "        ORG     &H0000\r\n"
            "        NOP                             ; 0000: F8\r\n");
}

struct InputFault {
  std::string name;
  std::vector<uint8_t> content;  // not written when empty and `name` is "missing"
  std::optional<uint16_t> org;
  std::string message;  // after "hd61700dis: " and the input path
  bool wordMode = false;
  std::optional<std::string> program = std::nullopt;
};

// The data lines end in EF, the low byte of F8 + F7 = 1EF; a change to the bytes has to keep that
// sum in step. The programs differ in start address, byte order and execute address, so the output
// shows which one was read.
const char* const kTwoPrograms =
    "999 DATA FIRST.EXE,&H100,&H101,&H100\n1000 DATA F8F7,EF\n"
    "1999 DATA SECOND.BIN,&H200,&H201,&H0\n2000 DATA F7F8,EF\n";

std::vector<uint8_t> Text(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST_F(DisassemblerRun, UnreadableInputIsReportedAndNothingIsWritten) {
  // The limits are passed by little: 17 bytes from &HFFF0 would put the last one at &H10000, and
  // in word mode &H7FF8 + &H8010 = &H10008 is 8 over the sum allowed.
  const InputFault faults[] = {
      {"missing.bin", {}, std::nullopt, ""},
      {"empty.bin", {}, std::nullopt, ": the input is empty"},
      {"top.bin", std::vector<uint8_t>(0x11, 0xF8), 0xFFF0, ": 17 bytes at &HFFF0 run past &HFFFF"},
      {"odd.bin",
       {0xF8, 0x00, 0xF7},
       std::nullopt,
       ": 3 bytes are no whole number of 16-bit words",
       true},
      // 0x7FF8 words and 0x8010 bytes: the assembler's image would pass 0x10000.
      {"wordtop.bin", std::vector<uint8_t>(0x8010, 0xF8), 0x7FF8,
       ": 32784 bytes at word &H7FF8 do not fit: the start word and the byte count may add up "
       "to &H10000 at most",
       true},
      // The end &H101 fits two bytes from &H100; counted in words it would
      // lie below the start.
      {"bytes.bas", Text("999 DATA P.BIN,&H100,&H101,&H0\n1000 DATA F8F7,EF\n"), std::nullopt,
       ": --word: the header's addresses count bytes, not words", true},
      // A loader file by its name or shape is never taken as raw bytes.
      {"text.bas", Text("hello\n"), std::nullopt,
       ": line 1: no header line (DATA name,&Hstart,&Hend,&Hexecute)"},
      {"code.PBF", {0xF8, 0xF7}, std::nullopt, ": line 1: no header line (name,start,end,execute)"},
      {"nul.dat", Text(std::string("999 DATA P.BIN,&H100,&H101,&H0\n1000 DATA F8\0F7,EF\n", 50)),
       std::nullopt, ": line 2: byte &H00 in the line: a loader file is plain text"},
      {"two.bas", Text(kTwoPrograms), std::nullopt,
       ": --program 3: the file holds 2 programs (1 FIRST.EXE, 2 SECOND.BIN)", false, "3"},
      {"two.bas", Text(kTwoPrograms), std::nullopt,
       ": --program THIRD: no program of that name; the file holds 2 programs (1 FIRST.EXE, 2 "
       "SECOND.BIN)",
       false, "THIRD"},
      {"raw.bin",
       {0xF8},
       std::nullopt,
       ": --program chooses a program of a loader file; the input is a raw binary",
       false,
       "1"},
  };
  for (const InputFault& fault : faults) {
    // The test goes by name, because empty.bin has no content either but must exist to give its
    // own message.
    if (fault.name != "missing.bin") {
      WriteFile(fault.name, fault.content);
    }
    DisassemblerOptions options = OptionsFor(fault.name);
    options.org = fault.org;
    options.wordMode = fault.wordMode;
    options.program = fault.program;
    // A named output file lets the check below prove that a refused input creates none.
    options.outputName = PathOf("out.asm");
    EXPECT_EQ(Run(options), 1) << fault.name;
    // The unreadable file has its reason before the path, so its message field is not used.
    const std::string expected = fault.name == "missing.bin"
                                     ? "hd61700dis: cannot read " + PathOf(fault.name) + "\n"
                                     : "hd61700dis: " + PathOf(fault.name) + fault.message + "\n";
    EXPECT_EQ(diagnostics, expected);
    EXPECT_EQ(output, "");
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.asm"))) << fault.name;
  }
}

// A file of several programs gives the one asked for, by number or name,
// and says how many there are; the first without --program.
TEST_F(DisassemblerRun, ChoosesOneOfSeveralProgramsAndSaysHowManyThereAre) {
  WriteFile("two.bas", Text(kTwoPrograms));
  const std::string path = PathOf("two.bas");
  const std::string programs = "the file holds 2 programs (1 FIRST.EXE, 2 SECOND.BIN)";
  struct Case {
    std::optional<std::string> program;
    std::string firstLines;
    std::string note;
  };
  // The lower-case second.bin must find SECOND.BIN, so names match without regard to case. The
  // first program's execute address &H100 gives a START line; the second one's &H0 gives none, and
  // RTN follows the ORG directly.
  const Case cases[] = {
      {std::nullopt, "        ORG     &H0100\n        START   L0100\n",
       programs + "; this is program 1, --program chooses another"},
      {"2", "        ORG     &H0200\n        RTN ", programs + "; this is program 2"},
      {"second.bin", "        ORG     &H0200\n        RTN ", programs + "; this is program 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.value_or("none"));
    DisassemblerOptions options = OptionsFor("two.bas");
    options.program = c.program;
    ASSERT_EQ(Run(options), 0) << diagnostics;
    EXPECT_EQ(output.substr(0, c.firstLines.size()), c.firstLines);
    // The note goes to the error stream although the run succeeds, and only a run without a choice
    // mentions --program.
    EXPECT_EQ(diagnostics, "hd61700dis: " + path + ": note: " + c.note + "\n");
  }
}

// --raw reads a loader file's own bytes; a byte-order mark is passed over
// with a note.
TEST_F(DisassemblerRun, RawOptionAndByteOrderMark) {
  // The literal is split after the mark because a hex escape takes every hex digit that follows:
  // the 9s of 999 would otherwise become part of \xBF.
  WriteFile("text.bas", Text("\xEF\xBB\xBF"
                             "999 DATA P.BIN,&H100,&H101,&H0\n1000 DATA F8F7,EF\n"));
  DisassemblerOptions options = OptionsFor("text.bas");
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output.substr(0, 22), "        ORG     &H0100");
  EXPECT_EQ(diagnostics, "hd61700dis: " + PathOf("text.bas") +
                             ": note: skipped the UTF-8 byte-order mark before line 1\n");
  // The same file now counts as plain bytes: its header no longer sets the start, which falls back
  // to 0, and the mark is data like the rest, so no note appears.
  options.raw = true;
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output.substr(0, 22), "        ORG     &H0000");
  EXPECT_EQ(diagnostics, "");
}

// Assembled in memory with a symbol file: the loader file and the symbol
// file as the command line would write them.
struct AssembledFiles {
  AssemblyResult result;
  std::string loader;
  std::string symbols;
};

AssembledFiles AssembleWithSymbols(const std::string& source) {
  MemoryFiles files;
  files.Put("prog.asm", source);
  Options options;
  options.SourceName = "prog.asm";
  options.SymbolFile = "prog.sym";
  options.InMemory = true;
  options.Quiet = true;
  AssembledFiles assembled{Assemble(options, files), {}, {}};
  // Whatever is not the symbol file is taken as the loader file, so the options must ask for no
  // further output.
  for (const FinalOutput& output : assembled.result.outputs) {
    (output.path == "prog.sym" ? assembled.symbols : assembled.loader) = output.content;
  }
  return assembled;
}

// A map makes the comparison independent of the order in the file. The check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value.
std::map<std::string, uint16_t> NamesOf(const std::string& symbolFile) {
  const SymbolFileReading reading = ReadSymbolFile(symbolFile);
  EXPECT_EQ(reading.failedLine, 0u) << reading.reason;
  std::map<std::string, uint16_t> names;
  for (const SymbolFileEntry& symbol : reading.file.symbols) {
    names.emplace(symbol.name, symbol.value);
  }
  return names;
}

// Assemble, disassemble the loader file with the symbol file, assemble the
// result: the same bytes, and every name again with its value. The second
// routine is reached by no path, so only the symbol file's code ranges
// make it code; its local label and the EQU that shares MAIN's value must
// come back by name.
TEST_F(DisassemblerRun, SymbolFileRoundTripKeepsTheBytesAndTheNames) {
  // MAIN is at &H7000 and TABLE at &H7004, after a three-byte LD and a one-byte RTN. The three
  // data bytes put COUNT at &H7007, behind an RTN and with nothing jumping to it.
  const AssembledFiles first = AssembleWithSymbols(
      "        ORG &H7000\n"
      "        START MAIN\n"
      "MAIN:   LD $1,&H41\n"
      "        RTN\n"
      "TABLE:  DB 1,2,3\n"
      "COUNT:  LD $2,3\n"
      ".loop:  SB $2,1\n"
      "        JR NZ,.loop\n"
      "        RTN\n"
      "BASE:   EQU MAIN\n");
  ASSERT_EQ(first.result.status, 0) << first.result.console;
  WriteFile("prog.bas", first.loader);
  WriteFile("prog.sym", first.symbols);
  DisassemblerOptions options = OptionsFor("prog.bas");
  options.symbolsName = PathOf("prog.sym");
  ASSERT_EQ(Run(options), 0) << diagnostics;
  // Equal bytes would not show a lost local label, so the text itself is searched for it at the
  // start of a line.
  EXPECT_NE(output.find("\n.loop:  SB "), std::string::npos) << output;

  const AssembledFiles second = AssembleWithSymbols(output);
  ASSERT_EQ(second.result.status, 0) << second.result.console << output;
  EXPECT_EQ(second.result.start, first.result.start);
  EXPECT_EQ(second.result.bytes, first.result.bytes);
  EXPECT_EQ(second.result.execute, first.result.execute);
  EXPECT_EQ(NamesOf(second.symbols), NamesOf(first.symbols)) << output;
}

}  // namespace
}  // namespace hd61700
