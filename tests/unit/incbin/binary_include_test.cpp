/*
 * Files are written to disk and included by name, and the result shows whether the name made the
 * content go through bitmap conversion or be taken as raw bytes. The same small bitmap serves
 * under different names, since its converted and raw sizes differ. Names that cannot be opened
 * must fail alike in both passes.
 */
#include "incbin/binary_include.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "incbin/bitmap_writer.h"
#include "incbin/include_fixture.h"

namespace hd61700 {
namespace {

using BinaryInclude = IncludeTest;

// An 8 x 8 bitmap: 8 column bytes when converted, 94 file bytes when taken raw.
std::vector<uint8_t> SmallBitmap() {
  // The raw size is 62 bytes before the pixels plus 8 rows of 4 bytes, since a row is padded to 32
  // bits: 62 + 32 = 94.
  BitmapPicture picture;
  picture.width = 8;
  picture.height = 8;
  picture.pixels = PaintPixels(8, 8, [](uint32_t, uint32_t) { return uint8_t{1}; });
  return EncodeBitmap(picture);
}

TEST_F(BinaryInclude, OnlyANameEndingInDotBmpIsConverted) {
  struct Case {
    const char* name;
    uint32_t count;
  };
  const Case cases[] = {
      {"picture.bmp", 8},  {"PICTURE.BMP", 8}, {"Picture.Bmp", 8}, {"v1.2.bmp", 8},
      {"pic.bmp.bin", 94}, {"pic.bm", 94},     {"picturebmp", 94}, {"pic.bmpx", 94},
  };
  const std::vector<uint8_t> file = SmallBitmap();
  ASSERT_EQ(file.size(), 94u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass is enough here, because the count alone tells 8 converted bytes from 94 raw
    // ones.
    const IncludeResult result = Include(WriteFile(c.name, file), kPass1);
    EXPECT_EQ(result.code, ErrorCode::Ok);
    EXPECT_EQ(result.count, c.count);
  }
}

TEST_F(BinaryInclude, NameThatOpensNoFileIsReportedInBothPasses) {
  std::filesystem::create_directory(PathOf("images"));
  std::filesystem::create_directory(PathOf("images.bmp"));
  // This file exists so that the last name, which continues after a zero byte, would open it if
  // the name were cut off there.
  WriteFile("data.bin", std::vector<uint8_t>(10, 1));
  const std::string names[] = {
      PathOf("missing.bin"),
      PathOf("missing.bmp"),
      PathOf("images"),
      PathOf("images.bmp"),
      "",
      PathOf("data.bin") + std::string(1, '\0') + "x",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ExpectRefusedInBothPasses(name, ErrorCode::IllegalBinaryFileFormat,
                              "Invalid Binary File Name.\n");
  }
}

}  // namespace
}  // namespace hd61700
