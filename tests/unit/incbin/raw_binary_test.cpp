/*
 * Checks how a file without a special format is included byte for byte over the two assembler
 * passes. Each test writes a scratch file and includes it through the fixture, comparing error
 * code, count, data and console notice. The first pass reports a size and hands over no data; the
 * second must report the same size together with the bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "incbin/binary_include.h"
#include "incbin/include_fixture.h"

namespace hd61700 {
namespace {

using RawBinary = IncludeTest;

std::vector<uint8_t> NumberedBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    // The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1792 + 1 = 1793, stored as 1.
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  }
  return bytes;
}

TEST_F(RawBinary, IsMeasuredInPass1AndReadInPass2) {
  const std::vector<uint8_t> bytes = NumberedBytes(100);
  const std::string path = WriteFile("DATA.BIN", bytes);

  const IncludeResult measured = Include(path, kPass1, 0x1000);
  EXPECT_EQ(measured.code, ErrorCode::Ok);
  EXPECT_EQ(measured.count, 100u);
  EXPECT_TRUE(measured.data.empty());
  EXPECT_EQ(measured.console, "");

  const IncludeResult read = Include(path, kPass2, 0x1000);
  EXPECT_EQ(read.code, ErrorCode::Ok);
  EXPECT_EQ(read.count, 100u);
  EXPECT_EQ(read.data, bytes);
  EXPECT_EQ(read.console, "");
}

TEST_F(RawBinary, MustEndAtFFFFAtTheLatest) {
  struct Case {
    size_t size;
    uint32_t location;
    ErrorCode code;
  };
  // Each pair sits on either side of the limit. 256 bytes at 0xFF00 end exactly at 0xFFFF, and one
  // byte more would need 0x10000.
  const Case cases[] = {
      {256, 0xFF00, ErrorCode::Ok}, {257, 0xFF00, ErrorCode::AssembleAddressOverflow},
      {65536, 0, ErrorCode::Ok},    {65537, 0, ErrorCode::AssembleAddressOverflow},
      {1, 0xFFFF, ErrorCode::Ok},   {1, 0x10000, ErrorCode::AssembleAddressOverflow},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = NumberedBytes(c.size);
    const std::string path = WriteFile("data.bin", bytes);
    // A refused file must report a count of 0, not its real size.
    const uint32_t count = c.code == ErrorCode::Ok ? static_cast<uint32_t>(c.size) : 0;
    for (const Pass pass : {kPass1, kPass2}) {
      SCOPED_TRACE(std::to_string(c.size) + " bytes at " + std::to_string(c.location) +
                   (pass == kPass1 ? ", first pass" : ", second pass"));
      const IncludeResult result = Include(path, pass, c.location);
      EXPECT_EQ(result.code, c.code);
      EXPECT_EQ(result.count, count);
      EXPECT_EQ(result.console, "");
      if (pass == kPass2 && c.code == ErrorCode::Ok) {
        EXPECT_EQ(result.data, bytes);
      } else {
        EXPECT_TRUE(result.data.empty());
      }
    }
  }
}

TEST_F(RawBinary, EmptyFileCountsNothingThenFailsInPass2) {
  const std::string path = WriteFile("empty.bin", std::vector<uint8_t>{});

  const IncludeResult measured = Include(path, kPass1);
  EXPECT_EQ(measured.code, ErrorCode::Ok);
  EXPECT_EQ(measured.count, 0u);
  EXPECT_EQ(measured.console, "");

  // The same empty file that passed when measured is refused here, so this error does not show up
  // until the second pass.
  const IncludeResult read = Include(path, kPass2);
  EXPECT_EQ(read.code, ErrorCode::IllegalBinaryFileFormat);
  EXPECT_EQ(read.count, 0u);
  EXPECT_TRUE(read.data.empty());
  EXPECT_EQ(read.console, "Output Buffer Not Allocated.\n");
}

}  // namespace
}  // namespace hd61700
