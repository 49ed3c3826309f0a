/*
 * Pictures are encoded into bitmap files, sometimes damaged on purpose, and included in two
 * passes: the first measures the output, the second also delivers the bytes. The output runs in
 * bands of eight rows, one byte per column, with the top row in the highest bit. Most tests build
 * a picture from the bytes they expect or from single pixels, write the file and compare what
 * comes back. The rest cover palette choice, rejected layouts, the 64K address limit and files
 * whose declared size and content disagree.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "incbin/binary_include.h"
#include "incbin/bitmap_writer.h"
#include "incbin/include_fixture.h"

namespace hd61700 {
namespace {

using Bitmap = IncludeTest;

struct Pixel {
  uint32_t x;
  uint32_t y;
};

// Black pixels at `black` on a white ground, palette entry 0 black.
BitmapPicture BlackOnWhite(uint32_t width, uint32_t height, const std::vector<Pixel>& black) {
  BitmapPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels = PaintPixels(width, height, [](uint32_t, uint32_t) { return uint8_t{1}; });
  for (const Pixel& pixel : black) {
    // Pixels are stored by row first, so y is the outer index.
    picture.pixels[pixel.y][pixel.x] = 0;
  }
  return picture;
}

// A picture whose ink, read as column bytes, spells `columns`: pixel (x, y)
// is ink when bit 7 - y % 8 of columns[y / 8 * width + x] is set.
BitmapPicture DrawColumns(uint32_t width, uint32_t height, const std::vector<uint8_t>& columns,
                          uint8_t inkIndex) {
  BitmapPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels = PaintPixels(width, height, [&](uint32_t x, uint32_t y) {
    // In a picture 96 wide, pixel (3, 10) belongs to byte 10 / 8 * 96 + 3 = 99 and to bit 7 - 2 =
    // 5. The division comes first and drops the remainder, which gives the band.
    const bool ink = (columns[y / 8 * width + x] >> (7 - y % 8)) & 1;
    // 1 - inkIndex is the other palette entry, so inkIndex has to be 0 or 1.
    return static_cast<uint8_t>(ink ? inkIndex : 1 - inkIndex);
  });
  return picture;
}

std::vector<uint8_t> VariedBytes(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    // The cast keeps the value modulo 256: 5, 42, 79 and so on, with the eighth byte 264 - 256 =
    // 8. Because 37 is odd, the first 256 bytes all differ, so a swapped or shifted column shows.
    bytes[i] = static_cast<uint8_t>(i * 37 + 5);
  }
  return bytes;
}

// An 8 x 8 picture in the layout of `picture` with every pixel on palette entry 1.
std::vector<uint8_t> AllEntryOne(BitmapPicture picture) {
  // The picture is taken by value, so size and pixels can be replaced here while the caller's
  // header and palette settings stay in force.
  picture.width = 8;
  picture.height = 8;
  picture.pixels = PaintPixels(8, 8, [](uint32_t, uint32_t) { return uint8_t{1}; });
  return EncodeBitmap(picture);
}

std::vector<uint8_t> WithBitsPerPixel(uint16_t bitsPerPixel) {
  BitmapPicture picture;
  picture.bitsPerPixel = bitsPerPixel;
  return AllEntryOne(picture);
}

std::vector<uint8_t> WithHeaderSize(uint32_t headerSize) {
  BitmapPicture picture;
  picture.headerSize = headerSize;
  return AllEntryOne(picture);
}

std::vector<uint8_t> Patched(const std::function<void(std::vector<uint8_t>&)>& patch) {
  // Starts from a valid default file, so the patch is the one thing that separates it from an
  // accepted bitmap.
  std::vector<uint8_t> file = AllEntryOne({});
  patch(file);
  return file;
}

TEST_F(Bitmap, BecomesBandsOfColumnBytesTopRowInBit7) {
  struct Case {
    const char* what;
    uint32_t width;
    uint32_t height;
    std::vector<Pixel> black;
    std::vector<uint8_t> expected;
  };
  // For pixels (3, 5) and (3, 6) the bits are 7 - 5 = 2 and 7 - 6 = 1, so column 3 is 0x04 + 0x02
  // = 0x06. With width 2, pixel (1, 8) is in the second band at index 2 + 1 = 3 and sets 0x80.
  const Case cases[] = {
      {"top left", 8, 8, {{0, 0}}, {0x80, 0, 0, 0, 0, 0, 0, 0}},
      {"bottom right", 8, 8, {{7, 7}}, {0, 0, 0, 0, 0, 0, 0, 0x01}},
      {"one column", 8, 8, {{3, 5}, {3, 6}}, {0, 0, 0, 0x06, 0, 0, 0, 0}},
      {"second file byte", 9, 8, {{8, 0}}, {0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"second 32-bit word",
       33,
       8,
       {{32, 1}},
       [] {
         // Column 32 is the first one past a 32-bit word of the row, and y = 1 sets bit 6, which
         // is 0x40.
         std::vector<uint8_t> bytes(33);
         bytes[32] = 0x40;
         return bytes;
       }()},
      {"second band", 2, 16, {{1, 8}, {0, 15}}, {0, 0, 0x01, 0x80}},
      {"single pixel", 1, 1, {{0, 0}}, {0x80}},
      {"partial band kept", 3, 10, {{0, 0}, {2, 9}}, {0x80, 0, 0, 0, 0, 0x40}},
      {"partial band padded blank",
       3,
       9,
       [] {
         // Nine black rows fill the first band with 0xFF and leave one row for the second. Its
         // missing seven rows count as blank, so the byte is 0x80.
         std::vector<Pixel> all;
         for (uint32_t y = 0; y < 9; ++y) {
           for (uint32_t x = 0; x < 3; ++x) {
             all.push_back({x, y});
           }
         }
         return all;
       }(),
       {0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        WriteFile("picture.bmp", EncodeBitmap(BlackOnWhite(c.width, c.height, c.black)));
    // The first pass must already give the final count, while its data stays empty.
    const IncludeResult measured = Include(path, kPass1);
    EXPECT_EQ(measured.code, ErrorCode::Ok);
    EXPECT_EQ(measured.count, c.expected.size());
    EXPECT_TRUE(measured.data.empty());
    const IncludeResult converted = Include(path, kPass2);
    EXPECT_EQ(converted.code, ErrorCode::Ok);
    EXPECT_EQ(converted.count, c.expected.size());
    EXPECT_EQ(converted.data, c.expected);
    EXPECT_EQ(converted.console, "");
  }
}

TEST_F(Bitmap, BlackOnWhiteGivesTheSameBytesInEveryLayoutAndPaletteOrder) {
  struct Layout {
    uint32_t headerSize;
    uint32_t paletteEntrySize;
  };
  // 96 columns times two bands of eight rows make 192 bytes.
  const std::vector<uint8_t> columns = VariedBytes(192);
  for (const Layout layout : {Layout{40, 4}, Layout{40, 3}, Layout{12, 3}, Layout{12, 4}}) {
    for (const bool blackFirst : {true, false}) {
      SCOPED_TRACE("header " + std::to_string(layout.headerSize) + ", entries of " +
                   std::to_string(layout.paletteEntrySize) + (blackFirst ? ", black" : ", white") +
                   " first");
      // The ink index and the palette order are swapped together, so the picture looks the same
      // while its stored bits are inverted.
      BitmapPicture picture = DrawColumns(96, 16, columns, blackFirst ? 0 : 1);
      picture.headerSize = layout.headerSize;
      picture.paletteEntrySize = layout.paletteEntrySize;
      picture.palette = blackFirst ? std::array{kBlack, kWhite} : std::array{kWhite, kBlack};
      const std::string path = WriteFile("picture.bmp", EncodeBitmap(picture));

      EXPECT_EQ(Include(path, kPass1).count, 192u);
      const IncludeResult converted = Include(path, kPass2);
      EXPECT_EQ(converted.code, ErrorCode::Ok);
      EXPECT_EQ(converted.data, columns);
    }
  }
}

TEST_F(Bitmap, WideRowsArePaddedTo32BitsInTheFileButNotInTheOutput) {
  // 100 columns times two bands give 200 bytes, none of them from the padding of the rows.
  const std::vector<uint8_t> columns = VariedBytes(200);
  const std::vector<uint8_t> file = EncodeBitmap(DrawColumns(100, 16, columns, 0));
  // A row of 100 bits needs 13 bytes and is padded to 16, and 16 such rows follow the 62 bytes
  // before them.
  ASSERT_EQ(file.size(), 62u + 16 * 16);
  const IncludeResult converted = Include(WriteFile("wide.bmp", file), kPass2);
  EXPECT_EQ(converted.code, ErrorCode::Ok);
  EXPECT_EQ(converted.count, 200u);
  EXPECT_EQ(converted.data, columns);
}

// Every pixel uses palette entry 1, so the output is 0xFF when entry 1 is ink
// and 0x00 when entry 0 is. The colours are chosen so that taking entry 1 from
// one byte too early or too late flips the answer.
TEST_F(Bitmap, DarkerPaletteEntryIsInkAndEntryOneWinsATie) {
  struct Case {
    const char* what;
    uint32_t headerSize;
    uint32_t paletteEntrySize;
    Colour entryZero;
    Colour entryOne;
    uint8_t expected;
  };
  // Darkness is judged by the sum of the components: 10 + 20 + 30 equals 30 + 20 + 10, and the tie
  // goes to entry 1. A grey of 100, 100, 100 sums to 300 and is lighter than 250, 0, 0, although
  // its largest component is smaller.
  const Case cases[] = {
      {"entry 0 darker", 40, 4, kBlack, kWhite, 0x00},
      {"entry 1 darker", 40, 4, kWhite, kBlack, 0xFF},
      {"equal sums", 40, 4, {10, 20, 30}, {30, 20, 10}, 0xFF},
      {"4-byte entries after a 40-byte header", 40, 4, {200, 0, 0}, {255, 0, 0}, 0x00},
      {"3-byte entries after a 40-byte header", 40, 3, {100, 100, 100}, {250, 0, 0}, 0xFF},
      {"3-byte entries after a 12-byte header", 12, 3, {100, 100, 100}, {250, 0, 0}, 0xFF},
      {"4-byte entries after a 12-byte header", 12, 4, {200, 0, 0}, {255, 0, 0}, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapPicture picture;
    picture.headerSize = c.headerSize;
    picture.paletteEntrySize = c.paletteEntrySize;
    picture.palette = {c.entryZero, c.entryOne};
    const IncludeResult converted = Include(WriteFile("ink.bmp", AllEntryOne(picture)), kPass2);
    EXPECT_EQ(converted.code, ErrorCode::Ok);
    EXPECT_EQ(converted.data, std::vector<uint8_t>(8, c.expected));
  }
}

TEST_F(Bitmap, NotMonochromeOrMalformedIsRejectedInBothPasses) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // Each file has one thing wrong with it. 61 bytes is one less than the 62 that come before the
  // pixels in the default layout, and a data offset of 39 lies below the 40-byte header size.
  const Case cases[] = {
      {"4 bits per pixel", WithBitsPerPixel(4)},
      {"8 bits per pixel", WithBitsPerPixel(8)},
      {"24 bits per pixel", WithBitsPerPixel(24)},
      {"108-byte header", WithHeaderSize(108)},
      {"124-byte header", WithHeaderSize(124)},
      {"signature BA", Patched([](std::vector<uint8_t>& file) { file[1] = 'A'; })},
      {"61 bytes", Patched([](std::vector<uint8_t>& file) { file.resize(61); })},
      {"header above data offset",
       Patched([](std::vector<uint8_t>& file) { StoreLe32(file, 10, 39); })},
      {"no pixel data", EncodeBitmap(BlackOnWhite(8, 0, {}))},
      {"pixel data one row short", Patched([](std::vector<uint8_t>& file) {
         // An 8-pixel row takes 4 bytes in the file. The declared size is lowered along with the
         // real one, so the first pass can already see from it that a row is missing.
         file.resize(file.size() - 4);
         StoreLe32(file, 2, static_cast<uint32_t>(file.size()));
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefusedInBothPasses(WriteFile("bad.bmp", c.file), ErrorCode::IllegalBitmapFileFormat);
  }
}

// The limit concerns the end of the output: 64 columns times 4 bands are 256 bytes, which from
// 0xFF00 end exactly at 0xFFFF. 72 columns need 288 and do not fit. Rows round up to whole bands,
// so 25 rows still take 4 bands and 33 take 5.
TEST_F(Bitmap, OutputMustEndAtFFFFAtTheLatest) {
  struct Case {
    uint32_t width;
    uint32_t height;
    uint32_t location;
    ErrorCode code;
    // Wider than 16 bits because 512 columns times 128 bands fill the whole address space with
    // 65536 bytes.
    uint32_t count;
  };
  const Case cases[] = {
      {64, 32, 0xFF00, ErrorCode::Ok, 256},
      {72, 32, 0xFF00, ErrorCode::AssembleAddressOverflow, 0},
      {64, 25, 0xFF00, ErrorCode::Ok, 256},                     // 4 bands
      {64, 33, 0xFF00, ErrorCode::AssembleAddressOverflow, 0},  // 5 bands
      {512, 1024, 0, ErrorCode::Ok, 65536},
  };
  for (const Case& c : cases) {
    const std::string path =
        WriteFile("limit.bmp", EncodeBitmap(BlackOnWhite(c.width, c.height, {})));
    for (const Pass pass : {kPass1, kPass2}) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                   (pass == kPass1 ? ", first pass" : ", second pass"));
      const IncludeResult result = Include(path, pass, c.location);
      EXPECT_EQ(result.code, c.code);
      EXPECT_EQ(result.count, c.count);
      // Data is expected in the second pass alone, and an overflow delivers none because its count
      // is 0.
      EXPECT_EQ(result.data.size(), pass == kPass2 ? c.count : 0u);
    }
  }
}

// Dimensions far beyond the address space are refused from the header alone,
// before any buffer is sized from them.
TEST_F(Bitmap, HugeOrTopDownDoesNotFit) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  BitmapPicture topDown = BlackOnWhite(8, 8, {{0, 0}});
  // A top-down bitmap stores its height as a negative number; read as unsigned, -8 is 0xFFFFFFF8,
  // far more rows than fit.
  topDown.topDown = true;
  std::vector<uint8_t> huge = EncodeBitmap(BlackOnWhite(8, 8, {}));
  // Width and height of the 40-byte header are 32-bit fields at offsets 18 and 22. Only these
  // fields change, so the file stays small while it claims to be huge.
  StoreLe32(huge, 18, 0xFFFFFFFF);
  StoreLe32(huge, 22, 0xFFFFFFFF);
  BitmapPicture core = BlackOnWhite(8, 8, {});
  core.headerSize = 12;
  core.paletteEntrySize = 3;
  std::vector<uint8_t> hugeCore = EncodeBitmap(core);
  // The 12-byte header holds its dimensions in 16 bits each, so the height follows at offset 20
  // and 0xFFFF is the largest value.
  StoreLe16(hugeCore, 18, 0xFFFF);
  StoreLe16(hugeCore, 20, 0xFFFF);
  const Case cases[] = {
      {"top-down", EncodeBitmap(topDown)},
      {"2^32 - 1 square", std::move(huge)},
      {"65535 square core", std::move(hugeCore)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefusedInBothPasses(WriteFile("huge.bmp", c.file), ErrorCode::AssembleAddressOverflow);
  }
}

// A width of zero passes the measuring pass with a count of 0. The error comes with the second
// pass, together with a console message, so code that stops after measuring sees a success.
TEST_F(Bitmap, WidthZeroCountsNothingThenFailsInPass2) {
  std::vector<uint8_t> file = EncodeBitmap(BlackOnWhite(8, 8, {}));
  StoreLe32(file, 18, 0);
  const std::string path = WriteFile("empty.bmp", file);

  const IncludeResult measured = Include(path, kPass1);
  EXPECT_EQ(measured.code, ErrorCode::Ok);
  EXPECT_EQ(measured.count, 0u);

  const IncludeResult converted = Include(path, kPass2);
  EXPECT_EQ(converted.code, ErrorCode::IllegalBitmapFileFormat);
  EXPECT_EQ(converted.count, 0u);
  EXPECT_TRUE(converted.data.empty());
  EXPECT_EQ(converted.console, "Output Buffer Not Allocated.\n");
}

// Pass 1 trusts the declared file size; pass 2 needs the rows actually present
// in the file, and no more than them.
TEST_F(Bitmap, Pass2ReadsExactlyThePictureRows) {
  // The bytes added to the declared size and the bytes cut from the real file are set separately,
  // so the header can claim more than the file holds.
  struct Case {
    const char* what;
    uint32_t declaredExtra;
    size_t missing;
    ErrorCode pass2;
  };
  const Case cases[] = {
      {"last row cut off", 0, 4, ErrorCode::IllegalBitmapFileFormat},
      {"last byte cut off", 0, 1, ErrorCode::IllegalBitmapFileFormat},
      {"declared size beyond the rows", 100, 0, ErrorCode::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = EncodeBitmap(BlackOnWhite(8, 8, {{0, 0}}));
    // The declared size has to be written before the file is cut: it then still names the full
    // length, which is why the first pass accepts the file.
    StoreLe32(file, 2, static_cast<uint32_t>(file.size()) + c.declaredExtra);
    file.resize(file.size() - c.missing);
    const std::string path = WriteFile("cut.bmp", file);

    const IncludeResult measured = Include(path, kPass1);
    EXPECT_EQ(measured.code, ErrorCode::Ok);
    EXPECT_EQ(measured.count, 8u);

    const IncludeResult converted = Include(path, kPass2);
    EXPECT_EQ(converted.code, c.pass2);
    // A picture cut short delivers no data at all, not the rows that could still be read.
    EXPECT_EQ(converted.data.size(), c.pass2 == ErrorCode::Ok ? 8u : 0u);
    EXPECT_EQ(converted.console, "");
  }
}

}  // namespace
}  // namespace hd61700
