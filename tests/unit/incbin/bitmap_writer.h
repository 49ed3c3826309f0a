#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace hd61700 {

struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};

// A picture to be saved as a BMP file the way a paint program would save it.
struct BitmapPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  // Palette index of every pixel, top row first: pixels[y][x].
  std::vector<std::vector<uint8_t>> pixels;
  std::array<Colour, 2> palette{kBlack, kWhite};
  // 12 writes the OS/2 core layout; 40, 108 or 124 the Windows layout.
  uint32_t headerSize = 40;
  // 3 or 4 bytes per palette entry.
  uint32_t paletteEntrySize = 4;
  // 1, 4 or 8 store palette indexes; 24 stores the palette colour itself.
  uint16_t bitsPerPixel = 1;
  // Rows stored top row first, with the height written as a negative number.
  bool topDown = false;
};

// Palette indexes of a width x height picture, index(x, y) for each pixel.
std::vector<std::vector<uint8_t>> PaintPixels(
    uint32_t width, uint32_t height, const std::function<uint8_t(uint32_t, uint32_t)>& index);

// The complete file: file header, picture header, palette, then the rows from
// the bottom up (unless top-down), each padded to a multiple of 32 bits.
std::vector<uint8_t> EncodeBitmap(const BitmapPicture& picture);

void StoreLe16(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
void StoreLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

}  // namespace hd61700
