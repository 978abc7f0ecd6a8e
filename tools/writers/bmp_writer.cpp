// SPDX-License-Identifier: GPL-2.0-or-later
// 32-bit BMP with a BITMAPV4HEADER: file header, info header with masks, then the rows bottom-up.
#include "writers/bmp_writer.h"

#include <cstddef>

namespace bmpwriter {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 108;  // BITMAPV4HEADER
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kCalibratedRgb = 0x73524742;  // 'sRGB' read as a little-endian number
constexpr uint32_t kPixelsPerMetre = 2835;       // 72 dots per inch

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmpRgba(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
    return {};
  }
  const uint32_t pixelBytes = static_cast<uint32_t>(rgba.size());
  std::vector<uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  Put32(out, 0);
  Put32(out, kFileHeaderSize + kInfoHeaderSize);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: bottom row first
  Put16(out, 1);                               // planes
  Put16(out, 32);                              // bits per pixel
  Put32(out, kBitFields);
  Put32(out, pixelBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, mask);
  Put32(out, kCalibratedRgb);
  for (int i = 0; i < 12; ++i) Put32(out, 0);  // end points and gamma, unused with sRGB
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4u;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + 4 * x;
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});  // blue, green, red, alpha
    }
  }
  return out;
}

}  // namespace bmpwriter
