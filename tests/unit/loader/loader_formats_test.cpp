/*
 * Checks the text files that carry a program's bytes to the target in four output formats, and the
 * naming of the program inside them. Each case pairs an image (bytes, start, end and execute
 * address, name) with the exact expected text, so a changed separator, line break or digit fails.
 * The rows centre on line boundaries, padding and checksums, where the formats differ most.
 */
#include "loader/loader_formats.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hd61700 {
namespace {

// Counts up from 1, so sums are easy to check by hand: 1 to 8 add up to 36, the 24 in hexadecimal
// that ends a full BAS line.
std::vector<uint8_t> Counting(size_t count) {
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  return bytes;
}

struct LoaderCase {
  const char* name;
  OutputFormat format;
  std::vector<uint8_t> bytes;
  uint32_t startAddress;
  uint32_t endAddress;
  uint32_t executeAddress;
  std::string programName;
  std::string expected;
};

// Ten bytes 01..0A at &H100 announced as TEST.BIN.
LoaderCase TenBytes(const char* name, OutputFormat format, std::string expected) {
  // The end address is inclusive: ten bytes from 0x100 end at 0x109.
  return {name, format, Counting(10), 0x100, 0x109, 0, "TEST.BIN", std::move(expected)};
}

// BAS puts 8 bytes on a line and keeps the low byte of their sum in hexadecimal: FF + FF = 1FE is
// written as FE. PBF takes 120 bytes and writes the whole sum in decimal: 120 * 255 = 30600. QL
// fills lines of 24 bytes with zeros, and PAS ends a row of 16 with a comma when another follows.
std::vector<LoaderCase> LoaderCases() {
  return {
      TenBytes("bas ten bytes", OutputFormat::FormatBas,
               "999 DATA TEST.BIN,&H100,&H109,&H0\n"
               "1000 DATA 0102030405060708,24\n"
               "1001 DATA 090A,13\n"),
      TenBytes("pbf ten bytes", OutputFormat::FormatPbf,
               "TEST.BIN,256,265,0\n"
               "0102030405060708090A,55\n"),
      TenBytes("ql ten bytes", OutputFormat::FormatQl,
               "1000 DATA 256,265,0\n"
               "1001 DATA 010203040506,0708090A0000,000000000000,000000000000\n"),
      TenBytes("pas ten bytes", OutputFormat::FormatPas,
               "inline(\n"
               "\t$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A\n"
               ");\n"),
      {"bas full line only", OutputFormat::FormatBas, Counting(8), 0x100, 0x107, 0, "TEST.BIN",
       "999 DATA TEST.BIN,&H100,&H107,&H0\n"
       "1000 DATA 0102030405060708,24\n"},
      {"bas checksum keeps low byte",
       OutputFormat::FormatBas,
       {0xFF, 0xFF},
       0xA000,
       0xA001,
       0xA000,
       "T.EXE",
       "999 DATA T.EXE,&HA000,&HA001,&HA000\n"
       "1000 DATA FFFF,FE\n"},
      {"bas checksum below 16",
       OutputFormat::FormatBas,
       {0x00, 0x05},
       0,
       1,
       0,
       "Z.BIN",
       "999 DATA Z.BIN,&H0,&H1,&H0\n"
       "1000 DATA 0005,05\n"},
      {"pbf full line and one more", OutputFormat::FormatPbf, std::vector<uint8_t>(121, 0xFF),
       0x7000, 0x7078, 0x7002, "FF.EXE",
       "FF.EXE,28672,28792,28674\n" + std::string(240, 'F') + ",30600\nFF,255\n"},
      {"ql pads second line", OutputFormat::FormatQl, Counting(25), 0x1000, 0x1018, 0x1000,
       "unused",
       "1000 DATA 4096,4120,4096\n"
       "1001 DATA 010203040506,0708090A0B0C,0D0E0F101112,131415161718\n"
       "1002 DATA 190000000000,000000000000,000000000000,000000000000\n"},
      {"pas sixteen bytes", OutputFormat::FormatPas, Counting(16), 0, 15, 0, "unused",
       "inline(\n"
       "\t$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F,$10\n"
       ");\n"},
      {"pas seventeen bytes", OutputFormat::FormatPas, Counting(17), 0, 16, 0, "unused",
       "inline(\n"
       "\t$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F,$10,\n"
       "\t$11\n"
       ");\n"},
  };
}

TEST(LoaderFormats, WritesEachFormatByteForByte) {
  for (const LoaderCase& c : LoaderCases()) {
    SCOPED_TRACE(c.name);
    const LoaderImage image{c.bytes, c.startAddress, c.endAddress, c.executeAddress, c.programName};
    EXPECT_EQ(FormatLoaderFile(c.format, image), c.expected);
  }
}

TEST(LoaderFormats, BasLineNumbersCountOnPastTheFirstDataLines) {
  // Seventeen bytes make lines of 8, 8 and 1, so numbering has to reach 1002.
  const std::vector<uint8_t> bytes(17, 0x01);
  const LoaderImage image{bytes, 0x100, 0x110, 0, "N.BIN"};
  EXPECT_EQ(FormatLoaderFile(OutputFormat::FormatBas, image),
            "999 DATA N.BIN,&H100,&H110,&H0\n"
            "1000 DATA 0101010101010101,08\n"
            "1001 DATA 0101010101010101,08\n"
            "1002 DATA 01,01\n");
}

TEST(LoaderFormats, CompletesTheDerivedProgramName) {
  struct Case {
    std::string name;
    bool nameGiven;
    bool startGiven;
    std::string expected;
  };
  // A given name is kept as it is, even with a start address. Otherwise the last extension is
  // replaced, or added if there is none: A.B.ASM becomes A.B.BIN, and a given start address
  // selects .EXE instead of .BIN.
  const Case cases[] = {
      {"TEST.ASM", false, false, "TEST.BIN"}, {"TEST.ASM", false, true, "TEST.EXE"},
      {"A.B.ASM", false, false, "A.B.BIN"},   {"PROGRAM", false, false, "PROGRAM.BIN"},
      {"game", true, true, "game"},           {"my.prg", true, false, "my.prg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompleteProgramName(c.name, c.nameGiven, c.startGiven), c.expected);
  }
}

}  // namespace
}  // namespace hd61700
