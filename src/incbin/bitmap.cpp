#include "incbin/bitmap.h"

#include <array>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "common/addressing.h"

namespace hd61700 {
namespace {

constexpr size_t kHeaderBytes = 62;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
// A palette area of exactly this size holds two 3-byte entries; any other
// size is taken to hold 4-byte entries.
constexpr uint64_t kThreeBytePaletteArea = 6;

struct BitmapHeader {
  uint32_t fileSize = 0;
  uint32_t dataOffset = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool entryOneIsInk = false;
};

uint32_t ReadLe16(const uint8_t* bytes) {
  return bytes[0] | (uint32_t{bytes[1]} << 8);
}

uint32_t ReadLe32(const uint8_t* bytes) {
  return ReadLe16(bytes) | (ReadLe16(bytes + 2) << 16);
}

uint32_t ColourSum(const uint8_t* entry) {
  return uint32_t{entry[0]} + entry[1] + entry[2];
}

bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* buffer, size_t count) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max())) {
    return false;
  }
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fread(buffer, 1, count, file) == count;
}

// The darker palette entry is ink; on equal brightness entry 1 is.
bool EntryOneIsInk(const std::array<uint8_t, kHeaderBytes>& bytes, uint32_t headerSize,
                   uint32_t dataOffset) {
  const uint32_t paletteStart = kFileHeaderSize + headerSize;
  const bool threeByteEntries = uint64_t{dataOffset} == paletteStart + kThreeBytePaletteArea;
  const uint8_t* entryZero = &bytes[paletteStart];
  const uint8_t* entryOne = &bytes[paletteStart + (threeByteEntries ? 3 : 4)];
  return ColourSum(entryOne) <= ColourSum(entryZero);
}

// Takes the fields of either header layout; false for anything that is not a
// 1-bit bitmap with a consistent file size and data offset.
bool ParseHeader(const std::array<uint8_t, kHeaderBytes>& bytes, BitmapHeader& header) {
  if (bytes[0] != 'B' || bytes[1] != 'M') {
    return false;
  }
  header.fileSize = ReadLe32(&bytes[2]);
  header.dataOffset = ReadLe32(&bytes[10]);
  const uint32_t headerSize = ReadLe32(&bytes[14]);
  if ((headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize) ||
      headerSize > header.dataOffset || header.fileSize <= header.dataOffset) {
    return false;
  }
  const bool core = headerSize == kCoreHeaderSize;
  header.width = core ? ReadLe16(&bytes[18]) : ReadLe32(&bytes[18]);
  // Unsigned on purpose: a top-down bitmap's negative height becomes too big to place.
  header.height = core ? ReadLe16(&bytes[20]) : ReadLe32(&bytes[22]);
  const uint32_t bitsPerPixel = ReadLe16(&bytes[core ? 24 : 28]);
  header.entryOneIsInk = EntryOneIsInk(bytes, headerSize, header.dataOffset);
  return bitsPerPixel == 1;
}

// Sizes in 64 bits: width and height may each be up to 2^32 - 1.
uint64_t RowLength(const BitmapHeader& header) {
  return (uint64_t{header.width} + 31) / 32 * 4;
}

uint64_t PixelDataSize(const BitmapHeader& header) {
  return RowLength(header) * header.height;
}

uint64_t OutputSize(const BitmapHeader& header) {
  const uint64_t bands = (uint64_t{header.height} + 7) / 8;
  return header.width * bands;
}

ErrorCode CheckHeader(std::FILE* file, uint32_t locationCounter, BitmapHeader& header) {
  std::array<uint8_t, kHeaderBytes> bytes{};
  if (!ReadAt(file, 0, bytes.data(), bytes.size()) || !ParseHeader(bytes, header)) {
    return ErrorCode::IllegalBitmapFileFormat;
  }
  if (!Addressing::Fits(locationCounter, OutputSize(header))) {
    return ErrorCode::AssembleAddressOverflow;
  }
  // The declared pixel data must hold every row, so that conversion never
  // reads past it.
  if (PixelDataSize(header) > header.fileSize - header.dataOffset) {
    return ErrorCode::IllegalBitmapFileFormat;
  }
  return ErrorCode::Ok;
}

// File rows run from the bottom of the picture up; output rows from the top.
void ConvertToColumnBytes(const BitmapHeader& header, const uint8_t* pixels,
                          std::vector<uint8_t>& output) {
  const uint64_t rowLength = RowLength(header);
  const uint32_t inkBit = header.entryOneIsInk ? 1 : 0;
  for (uint64_t y = 0; y < header.height; ++y) {
    const uint8_t* fileRow = pixels + (header.height - 1 - y) * rowLength;
    uint8_t* band = output.data() + (y / 8) * header.width;
    const auto rowBit = static_cast<uint8_t>(0x80 >> (y % 8));
    for (uint64_t x = 0; x < header.width; ++x) {
      if (((fileRow[x / 8] >> (7 - x % 8)) & 1) == inkBit) {
        band[x] |= rowBit;
      }
    }
  }
}

BinaryInclude ConvertPixelData(std::FILE* file, const BitmapHeader& header) {
  // Only the rows the picture needs are read; the header check has ensured
  // they are that small and that the declared pixel data holds them.
  const auto pixelBytes = static_cast<size_t>(PixelDataSize(header));
  const std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[pixelBytes]);
  if (!pixels) {
    return FailedInclude(ErrorCode::IllegalBitmapFileFormat, "Read Buffer Not Allocated.\n");
  }
  if (!ReadAt(file, header.dataOffset, pixels.get(), pixelBytes)) {
    return FailedInclude(ErrorCode::IllegalBitmapFileFormat);
  }
  // At most 65536 after the header check.
  const auto outputSize = static_cast<uint32_t>(OutputSize(header));
  if (outputSize == 0) {
    return FailedInclude(ErrorCode::IllegalBitmapFileFormat, "Output Buffer Not Allocated.\n");
  }
  BinaryInclude converted;
  converted.data.assign(outputSize, 0);
  ConvertToColumnBytes(header, pixels.get(), converted.data);
  converted.count = outputSize;
  return converted;
}

}  // namespace

BinaryInclude LoadBitmap(std::FILE* file, uint32_t locationCounter, Pass pass) {
  BitmapHeader header;
  const ErrorCode checked = CheckHeader(file, locationCounter, header);
  if (checked != ErrorCode::Ok) {
    return FailedInclude(checked);
  }
  if (pass == Pass::Second) {
    return ConvertPixelData(file, header);
  }
  BinaryInclude measured;
  // At most 65536 after the header check.
  measured.count = static_cast<uint32_t>(OutputSize(header));
  return measured;
}

}  // namespace hd61700
