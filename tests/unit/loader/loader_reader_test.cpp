/*
 * Checks the loader reader by feeding it text and comparing the bytes, addresses, name and format
 * that come back. The round-trip test writes images with FormatLoaderFile and reads them again;
 * the other tests use hand-written text, mostly in tables whose entries run under SCOPED_TRACE so
 * that a failure names its case. ReadLoaderImage returns one program or an error with a line and a
 * message, ReadLoaderPrograms returns the programs of a file, and RecognizeLoaderFormat and
 * LooksLikeLoaderFile judge text without returning a program. Bad input is gathered in one table
 * that fixes both the line and the wording of each error.
 */
#include "loader/loader_reader.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace hd61700 {
namespace {

// The round trip runs over this list. A format added here also needs its place in that test's
// rules for which formats carry a name and an execute address.
constexpr OutputFormat kFormats[] = {OutputFormat::FormatBas, OutputFormat::FormatPbf,
                                     OutputFormat::FormatQl, OutputFormat::FormatPas};

// The values rise by one from first and wrap after &HFF, since they are bytes. With the default
// start, Counting(10) gives 01 to 0A, the same bytes that many of the hand-written texts spell
// out.
std::vector<uint8_t> Counting(size_t count, uint8_t first = 1) {
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// Expects text with bare LF line ends; a CR LF already present would become CR CR LF, and the
// reader refuses a CR that does not end a line.
std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    // Building a string of one character, rather than going through a C string, also keeps a NUL
    // byte.
    converted += c == '\n' ? "\r\n" : std::string(1, c);
  }
  return converted;
}

// Gives the failure message for assertions on a result. The error is read only when there is no
// image.
std::string Describe(const LoaderReadResult& result) {
  return result.image ? "an image"
                      : std::to_string(result.error.line) + ": " + result.error.message;
}

// One program for the round trip. The bytes must not be empty and start plus their count must not
// pass &H10000, because the test derives the inclusive end address from them.
struct Image {
  const char* name;
  std::vector<uint8_t> bytes;
  uint32_t start;
  uint32_t execute;
  std::string programName;
};

// Sizes around the line lengths of every format (8, 16, 24, 120), odd
// lengths, and programs that end at the top of memory.
std::vector<Image> RoundTripImages() {
  // 121 bytes are one full .pbf line of 120 and one byte more; 243 are two full lines and three
  // bytes. Sixteen bytes at &HFFF0 end exactly at &HFFFF. The image at 0 has a .BIN name on
  // purpose: an .EXE name there would make the reader report execute address 0 as named, while the
  // round trip expects a named address only when it is not 0.
  return {
      {"one byte at 0", {0x5A}, 0, 0, "A.BIN"},
      {"eight bytes", Counting(8), 0x100, 0, "B.BIN"},
      {"nine bytes", Counting(9), 0x100, 0x104, "B.EXE"},
      {"sixteen bytes", Counting(16, 0xF0), 0x7000, 0x7000, "C.EXE"},
      {"seventeen bytes", Counting(17), 0x7000, 0, "C.BIN"},
      {"twenty-four bytes", Counting(24), 0x1000, 0, "D.BIN"},
      {"twenty-five bytes", Counting(25), 0x1000, 0x1010, "D.EXE"},
      {"a pbf line and one more", std::vector<uint8_t>(121, 0xFF), 0x2000, 0, "E.BIN"},
      {"odd length", Counting(243, 7), 0x3001, 0, "F.BIN"},
      {"ending at the top", Counting(16, 0xE0), 0xFFF0, 0xFFF0, "G.EXE"},
      {"last byte of memory", {0x00}, 0xFFFF, 0, "H.BIN"},
      {"zero bytes ending in a short line", std::vector<uint8_t>(13, 0x00), 0x8000, 0, "I.BIN"},
  };
}

// Each image goes through each format twice, with LF and with CR LF line ends, and must come back
// unchanged except for the fields that its format cannot hold.
TEST(LoaderReader, ReadsBackWhatEachFormatWrote) {
  for (const Image& image : RoundTripImages()) {
    for (const OutputFormat format : kFormats) {
      // The end address is that of the last byte, not one past it: 243 bytes from &H3001 end at
      // &H30F3.
      const uint32_t end = image.start + static_cast<uint32_t>(image.bytes.size()) - 1;
      const std::string text = FormatLoaderFile(
          format, LoaderImage{image.bytes, image.start, end, image.execute, image.programName});
      for (const std::string& written : {text, WithCrLf(text)}) {
        // Converting to CR LF adds one byte per line, so a difference in size is enough to tell
        // which of the two texts is being read.
        SCOPED_TRACE(std::string(image.name) + " as " + std::string(LoaderExtension(format)) +
                     (written.size() != text.size() ? " with CR LF" : ""));
        // The start is passed as the origin because a .pas block holds no address of its own; the
        // other three formats have it in their header.
        const LoaderReadResult result = ReadLoaderImage(written, image.start);
        // ASSERT leaves the test when there is no image, which protects the dereferences that
        // follow.
        ASSERT_TRUE(result.image) << Describe(result);
        EXPECT_EQ(result.image->format, format);
        EXPECT_EQ(result.image->bytes, image.bytes);
        EXPECT_EQ(result.image->startAddress, image.start);
        EXPECT_EQ(result.image->endAddress, end);
        // A padded .ql with a small start can also fit a reading in words. No preference is passed
        // here, so the reading in bytes must win.
        EXPECT_FALSE(result.image->wordAddressing);
        // The .ql header holds three addresses and no name, and a .pas block has no header at all,
        // so both must give an empty name.
        const bool named = format == OutputFormat::FormatBas || format == OutputFormat::FormatPbf;
        // Only .pas lacks an execute field; its address must read back as 0 and as not named, even
        // where the image had one.
        const bool hasExecute = format != OutputFormat::FormatPas;
        EXPECT_EQ(result.image->programName, named ? image.programName : "");
        EXPECT_EQ(result.image->executeAddress, hasExecute ? image.execute : 0);
        EXPECT_EQ(result.image->executeNamed, hasExecute && image.execute != 0);
      }
    }
  }
}

// START 0 leaves the field 0; only the name tells it, and only where the
// program starts at 0 (a START below the start cannot have been given).
TEST(LoaderReader, ExecuteAddressIsNamedByItsFieldOrAnExeName) {
  struct Case {
    const char* text;
    bool named;
  };
  // The pairs differ in one point at a time. With start and execute both 0, P.EXE names the
  // address and P.BIN does not, and the case of the extension does not matter. With start &H100,
  // an execute of 0 names nothing even for P.EXE, while GAME with &H100 names it without any
  // extension. A .ql has no name to go by, so its 0 stays unnamed.
  const Case cases[] = {
      {"999 DATA P.BIN,&H0,&H0,&H0\n1000 DATA 00,00\n", false},
      {"999 DATA P.EXE,&H0,&H0,&H0\n1000 DATA 00,00\n", true},
      {"999 DATA p.exe,&H0,&H0,&H0\n1000 DATA 00,00\n", true},
      {"999 DATA P.EXE,&H100,&H100,&H0\n1000 DATA 00,00\n", false},
      {"999 DATA GAME,&H100,&H100,&H100\n1000 DATA 00,00\n", true},
      {"1000 DATA 0,0,0\n1001 DATA 000000000000,000000000000,000000000000,000000000000\n", false},
      {"P.EXE,0,0,0\n00,0\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LoaderReadResult result = ReadLoaderImage(c.text);
    ASSERT_TRUE(result.image) << Describe(result);
    EXPECT_EQ(result.image->executeNamed, c.named);
  }
}

// The name is every field before the three addresses, as written.
TEST(LoaderReader, KeepsTheProgramNameAsWritten) {
  struct Case {
    const char* text;
    const char* name;
  };
  // The three addresses are counted from the end of the line, so in "A,B.BIN,&H0,&H0,&H0" the
  // first comma belongs to the name. A blank inside a name stays, but a name of one blank reads as
  // empty.
  const Case cases[] = {
      {"999 DATA LONGNAME12,&H0,&H0,&H0\n1000 DATA 00,00\n", "LONGNAME12"},
      {"999 DATA A,B.BIN,&H0,&H0,&H0\n1000 DATA 00,00\n", "A,B.BIN"},
      {"999 DATA ,&H0,&H0,&H0\n1000 DATA 00,00\n", ""},
      {" ,0,0,0\n00,0\n", ""},
      {"My Prog.x,0,0,0\n00,0\n", "My Prog.x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LoaderReadResult result = ReadLoaderImage(c.text);
    ASSERT_TRUE(result.image) << Describe(result);
    EXPECT_EQ(result.image->programName, c.name);
  }
}

// A ".ql" pads its last line, so a small start fits both readings: bytes
// &H10 to &H23 (20 bytes), or words from &H10 with the end at byte &H23
// (4 bytes). Bytes come first unless words are preferred.
TEST(LoaderReader, PreferredWordAddressingSettlesAPaddedQlHeader) {
  // The data line holds 4 groups of 6 bytes, 24 in all, so it is long enough for both 20 and 4
  // bytes; the header alone cannot settle which is meant.
  const std::string text =
      "1000 DATA 16,35,0\n"
      "1001 DATA F800F7000000,000000000000,000000000000,000000000000\n";
  const LoaderReadResult bytes = ReadLoaderImage(text);
  ASSERT_TRUE(bytes.image) << Describe(bytes);
  EXPECT_FALSE(bytes.image->wordAddressing);
  // 35 - 16 + 1 = 20; the last 4 bytes of the line are taken as padding.
  EXPECT_EQ(bytes.image->bytes.size(), 20U);
  // The arguments after the text are the origin, the format hint, left out here, and the
  // preference for words.
  const LoaderReadResult words = ReadLoaderImage(text, 0, std::nullopt, true);
  ASSERT_TRUE(words.image) << Describe(words);
  EXPECT_TRUE(words.image->wordAddressing);
  // Word &H10 is byte &H20, and &H23 - &H20 + 1 = 4, so only the first four bytes of the same line
  // count.
  EXPECT_EQ(words.image->bytes, (std::vector<uint8_t>{0xF8, 0x00, 0xF7, 0x00}));
  // Where the data fits one reading only, the preference does not matter.
  const LoaderReadResult exact =
      ReadLoaderImage("999 DATA P.BIN,&H100,&H101,&H0\n1000 DATA F8F7,EF\n", 0, std::nullopt, true);
  // As words the start would be byte &H200, above the end &H101, so only the reading in bytes
  // remains, with 2 bytes for the 2 in the data.
  ASSERT_TRUE(exact.image) << Describe(exact);
  EXPECT_FALSE(exact.image->wordAddressing);
}

// With word addressing the header's start and execute addresses count words
// and its end address bytes: six bytes at word &H100 end at byte &H205.
TEST(LoaderReader, RecognisesWordAddressingByTheEndAddress) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The three texts describe the same program, in hexadecimal for .bas and in decimal for .pbf and
  // .ql. Read as bytes, &H100 to &H205 would need 262 bytes, far more than the data holds, so no
  // preference is needed to settle on words. The checksum is the same sum in both notations: &HFE
  // is 254.
  const Case cases[] = {
      {"bas",
       "999 DATA PROG.EXE,&H100,&H205,&H101\n"
       "1000 DATA F80001020300,FE\n"},
      {"pbf",
       "PROG.EXE,256,517,257\n"
       "F80001020300,254\n"},
      {"ql",
       "1000 DATA 256,517,257\n"
       "1001 DATA F80001020300,000000000000,000000000000,000000000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoaderReadResult result = ReadLoaderImage(c.text);
    ASSERT_TRUE(result.image) << Describe(result);
    EXPECT_TRUE(result.image->wordAddressing);
    EXPECT_EQ(result.image->bytes, (std::vector<uint8_t>{0xF8, 0x00, 0x01, 0x02, 0x03, 0x00}));
    // The start and execute addresses are returned in words as the header gives them, not doubled,
    // while the end stays a byte address. Code that uses such an image has to look at
    // wordAddressing first.
    EXPECT_EQ(result.image->startAddress, 0x100U);
    EXPECT_EQ(result.image->endAddress, 0x205U);
    EXPECT_EQ(result.image->executeAddress, 0x101U);
    EXPECT_TRUE(result.image->executeNamed);
  }
}

// A published program: its own lines, including DATA lines that look like a
// ".ql" header and a ".bas" data line, around the loader lines.
TEST(LoaderReader, TakesOnlyTheLoaderLinesOfABasicProgram) {
  const std::string program =
      "10 REM DEMO LOADER\n"
      "20 CLEAR ,&H7000\n"
      "30 READ N$,S,E,X\n"
      "40 FOR A=S TO E STEP 8:READ D$,C$:GOSUB 100:NEXT\n"
      "50 DATA 1,2,3\n"
      "60 END\n"
      "999 DATA DEMO.EXE,&H7000,&H7009,&H7000\n"
      "1000 DATA 0102030405060708,24\n"
      "1001 DATA 090A,13\n"
      "2000 PRINT \"DONE\"\n"
      "2010 DATA 0102,03\n";
  for (const std::string& text : {program, WithCrLf(program)}) {
    const LoaderReadResult result = ReadLoaderImage(text);
    ASSERT_TRUE(result.image) << Describe(result);
    EXPECT_EQ(result.image->format, OutputFormat::FormatBas);
    EXPECT_EQ(result.image->bytes, Counting(10));
    EXPECT_EQ(result.image->startAddress, 0x7000U);
    EXPECT_EQ(result.image->endAddress, 0x7009U);
    EXPECT_EQ(result.image->programName, "DEMO.EXE");
    EXPECT_TRUE(result.image->executeNamed);
  }
}

// The numbers 999, 1000 and 1001 of the other tests are not required. Here the loader lines rise
// by 10 or by 5, and BASIC lines may stand before or after them. A step that changes midway is
// still an error, as the address gap cases show with 1002 after 1000.
TEST(LoaderReader, FollowsRenumberedLoaderLines) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"bas in steps of ten",
       "100 DATA T.BIN,&H100,&H109,&H0\n"
       "110 DATA 0102030405060708,24\n"
       "120 DATA 090A,13\n"
       "130 END\n"},
      {"ql in steps of five",
       "5 PRINT \"QL\"\n"
       "500 DATA 256,265,0\n"
       "505 DATA 010203040506,0708090A0000,000000000000,000000000000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LoaderReadResult result = ReadLoaderImage(c.text);
    ASSERT_TRUE(result.image) << Describe(result);
    // Both texts hold the bytes 01 to 0A. In the .ql one the range 256 to 265 cuts off the two
    // zero bytes that fill the second group, and the two groups after it.
    EXPECT_EQ(result.image->bytes, Counting(10));
  }
}

// A text that must be refused. The line counts the lines of the text from 1 and is not a BASIC
// line number; the message is compared in full, so a change of wording in the reader must be
// repeated here.
struct Malformed {
  const char* name;
  std::string text;
  size_t line;
  std::string message;
};

// Two digits make a byte, so 238 digits are 119 bytes, one short of a full .pbf line, and 240
// digits are a full one.
std::string ZeroDigits(size_t count) {
  return std::string(count, '0');
}

std::vector<Malformed> MalformedInputs() {
  // Covers 10 bytes, so a sound text needs a data line of 8 bytes with checksum 24 and one of 2
  // bytes with checksum 13.
  const std::string bas = "999 DATA TEST.BIN,&H100,&H109,&H0\n";
  // The same 10 bytes in decimal; they fit in one .ql data line.
  const std::string ql = "1000 DATA 256,265,0\n";
  // The last three groups of a .ql data line with its line end, to be put after a first group.
  const std::string quiet = "000000000000,000000000000,000000000000\n";
  // A full line of 16 bytes without a comma or line end, so that each case can add what it needs:
  // a 17th byte, or a line end with the comma left out.
  const std::string pasFull = "\t$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F,$10";
  // Too little data is reported at the last data line, or at the header if there is none. A .bas
  // checksum is the low byte of the sum, so F8 + F7 = 1EF gives EF, while .pbf writes the whole
  // sum, 495. In the "RED" line &H10 is 16 and 20 is decimal, hence 20 - 16 + 1 = 5 bytes needed.
  // The NUL is added as a separate string because a plain literal would end there.
  return {
      {"bas wrong checksum", bas + "1000 DATA 0102030405060708,25\n1001 DATA 090A,13\n", 2,
       "checksum 25 does not match the bytes, which sum to 24"},
      {"bas wrong checksum with CR LF",
       WithCrLf(bas + "1000 DATA 0102030405060708,24\n1001 DATA 090A,14\n"), 3,
       "checksum 14 does not match the bytes, which sum to 13"},
      {"bas short line",
       "999 DATA T.BIN,&H100,&H10F,&H0\n"
       "1000 DATA 01020304050607,1C\n"
       "1001 DATA 0102030405060708,24\n",
       2, "short line: 7 bytes where a full line holds 8"},
      {"bas bad hex digit", bas + "1000 DATA 01020G0405060708,24\n", 2,
       "bad hexadecimal digit 'G'"},
      {"bas odd digit count", bas + "1000 DATA 010203040506070,1C\n", 2,
       "odd number of hexadecimal digits (15)"},
      {"bas line too long", "999 DATA T.BIN,&H100,&H10F,&H0\n1000 DATA 010203040506070809,2D\n", 2,
       "9 bytes where a line holds at most 8"},
      {"bas bad checksum digit", bas + "1000 DATA 0102030405060708,2G\n", 2,
       "bad hexadecimal digit 'G' in the checksum"},
      {"bas checksum missing", bas + "1000 DATA 0102030405060708\n", 2,
       "a data line holds its bytes and a checksum, separated by ','"},
      {"bas address gap",
       "999 DATA T.BIN,&H100,&H117,&H0\n"
       "1000 DATA 0102030405060708,24\n"
       "1002 DATA 0102030405060708,24\n",
       3, "address gap: line number 1002 follows 1000, a data line is missing"},
      {"bas data before its header",
       "999 DATA T.BIN,&H100,&H107,&H0\n998 DATA 0102030405060708,24\n", 2,
       "line number 998 does not follow the header's 999"},
      {"bas missing header", "1000 DATA 0102030405060708,24\n1001 DATA 090A,13\n", 1,
       "no header line (DATA name,&Hstart,&Hend,&Hexecute)"},
      {"bas data ends early", bas + "1000 DATA 0102030405060708,24\n", 2,
       "the data holds 8 bytes where the header's start and end addresses need 10"},
      {"bas no data lines", bas + "1000 END\n", 1,
       "the data holds 0 bytes where the header's start and end addresses need 10"},
      {"bas more data than the end address",
       "999 DATA T.BIN,&H100,&H103,&H0\n1000 DATA 0102030405060708,24\n", 2,
       "the data holds 8 bytes where the header's start and end addresses need 4"},
      {"bas bad header digit", "999 DATA T.BIN,&H1G0,&H109,&H0\n1000 DATA 00,00\n", 1,
       "bad hexadecimal digit 'G' in the start address"},
      {"bas start above memory", "999 DATA T.BIN,&H10000,&H10000,&H0\n", 1,
       "the start address is above &HFFFF"},
      {"bas end below start", "999 DATA T.BIN,&H109,&H100,&H0\n", 1,
       "the end address is below the start address"},
      {"bas end beyond memory", "999 DATA T.BIN,&H100,&H10000,&H0\n1000 DATA 00,00\n", 1,
       "the end address is beyond the address space"},
      {"pbf wrong checksum", "TEST.BIN,256,265,0\n0102030405060708090A,56\n", 2,
       "checksum 56 does not match the bytes, which sum to 55"},
      {"pbf short line",
       "TEST.BIN,256,495,0\n" + ZeroDigits(238) + ",0\n" + ZeroDigits(240) + ",0\n", 2,
       "short line: 119 bytes where a full line holds 120"},
      {"pbf bad checksum digit", "TEST.BIN,256,265,0\n0102030405060708090A,5S\n", 2,
       "bad decimal digit 'S' in the checksum"},
      {"pbf missing header", "0102030405060708090A,55\n", 1,
       "no header line (name,start,end,execute)"},
      {"pbf text after the data", "TEST.BIN,256,265,0\n0102030405060708090A,55\n0102,3\n", 3,
       "text after the data lines that the end address covers"},
      {"pbf bad header digit", "TEST.BIN,256,2x5,0\n0102030405060708090A,55\n", 1,
       "bad decimal digit 'x' in the end address"},
      {"ql short group", ql + "1001 DATA 010203040506,0708090A00,000000000000,000000000000\n", 2,
       "short line: group 2 holds 10 hexadecimal digits where it needs 12"},
      {"ql bad hex digit", ql + "1001 DATA 0708090A00X0," + quiet, 2, "bad hexadecimal digit 'X'"},
      {"ql three groups", ql + "1001 DATA 010203040506,0708090A0000,000000000000\n", 2,
       "a data line holds 4 groups of 12 hexadecimal digits"},
      {"ql address gap",
       "1000 DATA 256,303,0\n"
       "1001 DATA 010203040506," +
           quiet + "1003 DATA 010203040506," + quiet,
       3, "address gap: line number 1003 follows 1001, a data line is missing"},
      {"ql missing header", "1001 DATA 010203040506," + quiet, 1,
       "no header line (DATA start,end,execute)"},
      {"pas short line",
       "inline(\n\t$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F,\n"
       "\t$10\n);\n",
       2, "short line: 15 bytes where a full line holds 16"},
      {"pas bad hex digit", "inline(\n\t$01,$0G\n);\n", 2, "bad hexadecimal digit 'G'"},
      {"pas byte without $", "inline(\n\t$01,01\n);\n", 2,
       "'01' is not a byte: a byte is written $ and two hexadecimal digits"},
      {"pas line too long", "inline(\n" + pasFull + ",$11\n);\n", 2,
       "17 bytes where a line holds at most 16"},
      {"pas comma missing between lines", "inline(\n" + pasFull + "\n\t$11\n);\n", 2,
       "no ',' after the last byte, though more lines follow"},
      {"pas comma after the last byte", "inline(\n\t$01,\n);\n", 2,
       "',' after the last byte of the block"},
      {"pas block not closed", "inline(\n\t$01\n", 2, "the inline( block is not closed by ');'"},
      {"pas empty block", "inline(\n);\n", 2, "the inline( block holds no bytes"},
      {"pas missing opening", "\t$01,$02\n);\n", 1, "no 'inline(' line before the bytes"},
      // Strict reading: what a loader file cannot hold fails the file.
      {"NUL byte in a data line",
       bas + "1000 DATA 01020304" + std::string(1, '\0') + "0506070809,24\n", 2,
       "byte &H00 in the line: a loader file is plain text"},
      {"control character in a line of the BASIC program",
       "10 PRINT \"\x07\"\n" + bas + "1000 DATA 0102030405060708,24\n1001 DATA 090A,13\n", 1,
       "byte &H07 in the line: a loader file is plain text"},
      {"lone carriage return", bas + "1000 DATA 0102030405060708,24\r1001 DATA 090A,13\n", 2,
       "byte &H0D in the line: a loader file is plain text"},
      {"ten-digit header line number", "9999999999 DATA T.BIN,&H100,&H100,&H0\n1000 DATA 00,00\n",
       1, "the line number has 10 digits where at most 9 are read"},
      {"ten-digit data line number", "999 DATA T.BIN,&H100,&H100,&H0\n1000000000 DATA 00,00\n", 2,
       "the line number has 10 digits where at most 9 are read"},
      {"second bas program with a wrong checksum",
       bas + "1000 DATA 0102030405060708,24\n1001 DATA 090A,13\n"
             "1999 DATA SECOND.BIN,&H200,&H201,&H0\n2000 DATA F8F7,EE\n",
       5, "checksum EE does not match the bytes, which sum to EF"},
      {"first bas program with a wrong checksum before a sound one",
       bas + "1000 DATA 0102030405060708,25\n1001 DATA 090A,13\n"
             "1999 DATA SECOND.BIN,&H200,&H201,&H0\n2000 DATA F8F7,EF\n",
       2, "checksum 25 does not match the bytes, which sum to 24"},
      {"BASIC DATA line shaped like a header without its data",
       "10 DATA RED,&H10,20,30\n" + bas + "1000 DATA 0102030405060708,24\n1001 DATA 090A,13\n", 1,
       "the data holds 0 bytes where the header's start and end addresses need 5"},
      {"second pbf program with a wrong checksum",
       "A.BIN,256,257,0\nF8F7,495\nB.BIN,512,513,0\nF8F7,494\n", 4,
       "checksum 494 does not match the bytes, which sum to 495"},
      {"second pas block not closed", "inline(\n\t$F8\n);\ninline(\n\t$F7\n", 5,
       "the inline( block is not closed by ');'"},
      {"not a loader file", "\tORG\t&H100\n", 1,
       "not a loader file: no .bas, .pbf, .ql or .pas header line"},
      {"empty text", "", 1, "not a loader file: no .bas, .pbf, .ql or .pas header line"},
  };
}

// An accepted text ends the test at once through ASSERT, so later entries do not run; a wrong line
// or message is noted and the loop goes on.
TEST(LoaderReader, NamesTheLineOfEachFault) {
  for (const Malformed& c : MalformedInputs()) {
    SCOPED_TRACE(c.name);
    const LoaderReadResult result = ReadLoaderImage(c.text);
    ASSERT_FALSE(result.image);
    EXPECT_EQ(result.error.line, c.line);
    EXPECT_EQ(result.error.message, c.message);
  }
}

// Every program of a file is read, in the order of the file; the BASIC
// program's own lines and a Pascal program's text around them are passed over.
TEST(LoaderReader, ReadsEveryProgramOfAFile) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
  };
  // Each text holds two programs with the same two bytes, so the names and start addresses are
  // what show their order. Expected names are empty for .ql and .pas, which store none.
  const Case cases[] = {
      {"bas",
       "10 GOSUB 999\n"
       "999 DATA FIRST.EXE,&H100,&H101,&H100\n1000 DATA F8F7,EF\n"
       "1500 REM SECOND\n"
       "1999 DATA SECOND.BIN,&H200,&H201,&H0\n2000 DATA F8F7,EF\n",
       {"FIRST.EXE", "SECOND.BIN"}},
      {"ql",
       "1000 DATA 256,257,0\n1001 DATA F8F700000000,000000000000,000000000000,000000000000\n"
       "2000 DATA 512,513,0\n2001 DATA F8F700000000,000000000000,000000000000,000000000000\n",
       {"", ""}},
      {"pbf",
       "FIRST.EXE,256,257,256\nF8F7,495\n\nSECOND.BIN,512,513,0\nF8F7,495\n",
       {"FIRST.EXE", "SECOND.BIN"}},
      {"pas", "begin\ninline(\n\t$F8,$F7\n);\nwriteln;\ninline(\n\t$F8,$F7\n);\nend.\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoaderPrograms read = ReadLoaderPrograms(c.text);
    // The count is checked before the programs are indexed, and the reader's error is printed if
    // it differs.
    ASSERT_EQ(read.programs.size(), 2U) << read.error.line << ": " << read.error.message;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(read.programs[i].programName, c.names[i]);
      EXPECT_EQ(read.programs[i].bytes, (std::vector<uint8_t>{0xF8, 0xF7}));
    }
    // The .ql and .pas cases stop here; the start addresses are compared only for .bas and .pbf,
    // whose headers give &H100 and &H200.
    if (c.names[0] == "") {
      continue;
    }
    EXPECT_EQ(read.programs[0].startAddress, 0x100U);
    EXPECT_EQ(read.programs[1].startAddress, 0x200U);
  }
}

// A UTF-8 byte-order mark that an editor put before the text is passed over
// and reported; the line numbers stay those of the file.
TEST(LoaderReader, SkipsAByteOrderMark) {
  // The mark is a literal of its own because a hexadecimal escape takes in all the hex digits
  // after it: joined to "999", the last escape would no longer be BF. The checksum EE is wrong on
  // purpose, as F8 + F7 gives EF, so that the error shows which line number is reported.
  const std::string text =
      "\xEF\xBB\xBF"
      "999 DATA P.BIN,&H100,&H101,&H0\n1000 DATA F8F7,EE\n";
  EXPECT_EQ(RecognizeLoaderFormat(text), OutputFormat::FormatBas);
  EXPECT_TRUE(LooksLikeLoaderFile(text));
  const LoaderPrograms read = ReadLoaderPrograms(text);
  ASSERT_TRUE(read.programs.empty());
  EXPECT_EQ(read.error.line, 2U);
  EXPECT_TRUE(ReadLoaderPrograms("\xEF\xBB\xBF"
                                 "P.BIN,256,257,0\nF8F7,495\n")
                  .byteOrderMarkSkipped);
  EXPECT_FALSE(ReadLoaderPrograms("P.BIN,256,257,0\nF8F7,495\n").byteOrderMarkSkipped);
}

// An execute address outside the image is still named, for the reader to
// report; 0 names none unless an ".EXE" program starts at 0.
TEST(LoaderReader, NamesAnExecuteAddressOutsideTheImage) {
  // Execute &H100 lies below the start &H200. The reader must pass it on unchanged instead of
  // failing or dropping it.
  const LoaderReadResult below =
      ReadLoaderImage("999 DATA P.BIN,&H200,&H201,&H100\n1000 DATA F8F7,EF\n");
  ASSERT_TRUE(below.image) << Describe(below);
  EXPECT_TRUE(below.image->executeNamed);
  EXPECT_EQ(below.image->executeAddress, 0x100U);
}

// The text fits no format, so the hint decides which header the message asks for. Without a hint,
// the same text gives the general "not a loader file" message of the malformed table.
TEST(LoaderReader, HintChoosesTheFormatToReportAgainst) {
  const LoaderReadResult result = ReadLoaderImage("\tORG\t&H100\n", 0, OutputFormat::FormatPbf);
  ASSERT_FALSE(result.image);
  EXPECT_EQ(result.error.line, 1U);
  EXPECT_EQ(result.error.message, "no header line (name,start,end,execute)");
}

// The hint says .bas but the first line is a .pbf header, so the text must be read as .pbf and not
// fail as a bad .bas.
TEST(LoaderReader, ContentOutweighsTheHint) {
  const LoaderReadResult result =
      ReadLoaderImage("TEST.BIN,256,265,0\n0102030405060708090A,55\n", 0, OutputFormat::FormatBas);
  ASSERT_TRUE(result.image) << Describe(result);
  EXPECT_EQ(result.image->format, OutputFormat::FormatPbf);
}

// Three bytes from &H7100 end at &H7102. The block has no field for an execute address, so none
// may be reported as named.
TEST(LoaderReader, PasBlockStartsAtTheGivenOrigin) {
  const LoaderReadResult result = ReadLoaderImage("inline(\n\t$01,$02,$03\n);\n", 0x7100);
  ASSERT_TRUE(result.image) << Describe(result);
  EXPECT_EQ(result.image->startAddress, 0x7100U);
  EXPECT_EQ(result.image->endAddress, 0x7102U);
  EXPECT_FALSE(result.image->executeNamed);
}

TEST(LoaderReader, TellsLoaderFilesFromRawBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<OutputFormat> format;
  };
  // Loader lines are recognised without their header or opening, but a plain DATA line such as "50
  // DATA 1,2,3" is not enough. The machine code text is given its length because it contains NUL
  // bytes. One entry is used again by its index after the loop, so add new entries at the end.
  const Case cases[] = {
      {"bas", "999 DATA T.BIN,&H100,&H100,&H0\n1000 DATA 00,00\n", OutputFormat::FormatBas},
      {"pbf", "T.BIN,256,256,0\n00,0\n", OutputFormat::FormatPbf},
      {"ql", "1000 DATA 256,256,0\n1001 DATA 000000000000,000000000000,000000000000,000000000000\n",
       OutputFormat::FormatQl},
      {"pas", "inline(\n\t$00\n);\n", OutputFormat::FormatPas},
      {"bas without its header", "1000 DATA 0102,03\n", OutputFormat::FormatBas},
      {"ql without its header", "1001 DATA 000000000000,000000000000,000000000000,000000000000\n",
       OutputFormat::FormatQl},
      {"pbf without its header", "0102,3\n", OutputFormat::FormatPbf},
      {"pas without its opening", "\t$00\n);\n", OutputFormat::FormatPas},
      {"a BASIC program's DATA line alone", "50 DATA 1,2,3\n60 END\n", std::nullopt},
      {"assembler source", "\tORG\t&H100\n\tLD\t$0,$1\n", std::nullopt},
      {"machine code", std::string("\x42\x05\x64\x00\x37\x34\x00\x12", 8), std::nullopt},
      {"machine code holding a header", "\x01\x02\n999 DATA T.BIN,&H0,&H0,&H0\n1000 DATA 00,00\n",
       OutputFormat::FormatBas},
      // A .pbf header on the first line decides, though a .bas header follows.
      {"pbf header before a bas header", "T.BIN,256,256,0\n999 DATA T.BIN,&H100,&H100,&H0\n",
       OutputFormat::FormatPbf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecognizeLoaderFormat(c.text), c.format);
  }
  // A data line without its header still counts as a loader file, although reading it as one fails
  // for the missing header.
  EXPECT_TRUE(LooksLikeLoaderFile("1000 DATA 0102,03\n"));
  // A stray byte after loader lines that are recognised on their own.
  EXPECT_TRUE(
      LooksLikeLoaderFile(std::string("999 DATA T.BIN,&H0,&H0,&H0\n1000 DATA 0\x00,00\n", 43)));
  // The reader refuses a line number of ten digits, yet the text must still be taken for a loader
  // file.
  EXPECT_TRUE(LooksLikeLoaderFile("9999999999 DATA T.BIN,&H0,&H0,&H0\n1000 DATA 00,00\n"));
  EXPECT_FALSE(LooksLikeLoaderFile("\tORG\t&H100\n"));
  // Index 11 is the machine code that holds a header. RecognizeLoaderFormat finds .bas in it, but
  // the control bytes on its first line must keep it from looking like a loader file; in the text
  // with a stray NUL above, the header comes before that byte.
  EXPECT_FALSE(LooksLikeLoaderFile(cases[11].text));
}

}  // namespace
}  // namespace hd61700
