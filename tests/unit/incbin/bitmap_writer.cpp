/*
 * Builds a complete BMP image in memory from a grid of indexes into a two-colour palette.
 * EncodeBitmap sizes one zeroed buffer, has the headers and palette written at its front, then
 * sets the pixels row by row. The helpers write at computed offsets and never grow the buffer, so
 * its full size must be known first. PaintPixels makes the index grid from a callback.
 */
#include "incbin/bitmap_writer.h"

namespace hd61700 {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;

void StorePixel(const BitmapPicture& picture, uint8_t index, uint32_t x, uint8_t* row) {
  if (picture.bitsPerPixel == 24) {
    const Colour& colour = picture.palette[index];
    row[x * 3] = colour.blue;
    row[x * 3 + 1] = colour.green;
    row[x * 3 + 2] = colour.red;
    return;
  }
  // Pixels fill a byte from its high bits down. At 1 bit per pixel, x = 10 lands in byte 1 with a
  // shift of 8 - 1 - 2 = 5. The OR relies on the row starting as zeros and on the index fitting in
  // bitsPerPixel bits.
  const uint32_t bit = x * picture.bitsPerPixel;
  row[bit / 8] |= static_cast<uint8_t>(index << (8 - picture.bitsPerPixel - bit % 8));
}

void StoreHeader(const BitmapPicture& picture, uint32_t dataOffset, std::vector<uint8_t>& file) {
  file[0] = 'B';
  file[1] = 'M';
  StoreLe32(file, 2, static_cast<uint32_t>(file.size()));
  StoreLe32(file, 10, dataOffset);
  StoreLe32(file, 14, picture.headerSize);
  if (picture.headerSize == kCoreHeaderSize) {
    StoreLe16(file, 18, picture.width);
    StoreLe16(file, 20, picture.height);
    StoreLe16(file, 22, 1);  // planes
    StoreLe16(file, 24, picture.bitsPerPixel);
    return;
  }
  StoreLe32(file, 18, picture.width);
  // Unsigned subtraction gives the two's complement: a height of 2 becomes 0xFFFFFFFE, which reads
  // as -2 in a signed field.
  StoreLe32(file, 22, picture.topDown ? 0u - picture.height : picture.height);
  StoreLe16(file, 26, 1);  // planes
  StoreLe16(file, 28, picture.bitsPerPixel);
}

void StorePalette(const BitmapPicture& picture, std::vector<uint8_t>& file) {
  size_t offset = kFileHeaderSize + picture.headerSize;
  for (const Colour& colour : picture.palette) {
    file[offset] = colour.blue;
    file[offset + 1] = colour.green;
    file[offset + 2] = colour.red;
    offset += picture.paletteEntrySize;
  }
}

}  // namespace

std::vector<std::vector<uint8_t>> PaintPixels(
    uint32_t width, uint32_t height, const std::function<uint8_t(uint32_t, uint32_t)>& index) {
  std::vector<std::vector<uint8_t>> pixels(height, std::vector<uint8_t>(width));
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      pixels[y][x] = index(x, y);
    }
  }
  return pixels;
}

std::vector<uint8_t> EncodeBitmap(const BitmapPicture& picture) {
  // With a 40-byte header and 4-byte palette entries, the pixels start at 14 + 40 + 8 = 62.
  const uint32_t dataOffset = kFileHeaderSize + picture.headerSize + 2 * picture.paletteEntrySize;
  // Rounds up to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes.
  const uint32_t rowLength = (picture.width * picture.bitsPerPixel + 31) / 32 * 4;
  std::vector<uint8_t> file(dataOffset + size_t{rowLength} * picture.height, 0);
  StoreHeader(picture, dataOffset, file);
  StorePalette(picture, file);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint32_t fileRow = picture.topDown ? y : picture.height - 1 - y;
    uint8_t* row = &file[dataOffset + size_t{fileRow} * rowLength];
    for (uint32_t x = 0; x < picture.width; ++x) {
      StorePixel(picture, picture.pixels[y][x], x, row);
    }
  }
  return file;
}

void StoreLe16(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void StoreLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  StoreLe16(bytes, offset, value);
  StoreLe16(bytes, offset + 2, value >> 16);
}

}  // namespace hd61700
