// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows icon file from PNG pictures.
#include "writers/ico_writer.h"

#include <array>
#include <cstring>

namespace {

// Packs PNG pictures into one icon: a directory header, a 16-byte entry per picture, then the PNG
// bytes back to back. The first pass checks each picture, reads its sides out of the PNG header
// and writes its entry. The second pass copies the bytes in the same order, which is what makes
// the offsets in the entries come true.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kIhdrWidthAt = 16;  // after the signature, the chunk's length and its type
// 16 plus two 4-byte sides: the least a picture must hold for both to be read.
constexpr size_t kPngHeaderSize = 24;
constexpr uint32_t kLargestSide = 256;
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint16_t kIconType = 1;
constexpr uint16_t kBitsPerPixel = 32;

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// An icon directory writes a side of 256 as 0.
uint8_t SideByte(uint32_t side) { return side == kLargestSide ? 0 : static_cast<uint8_t>(side); }

}  // namespace

std::vector<uint8_t> IcoOfPngs(const std::vector<std::vector<uint8_t>>& pngs) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, kIconType);
  Put16(out, static_cast<uint16_t>(pngs.size()));
  // Picture data starts after the whole directory: with two pictures at 6 + 2 * 16 = 38. If the
  // first is 500 bytes long, the second starts at 538.
  uint32_t offset = static_cast<uint32_t>(kDirectorySize + kEntrySize * pngs.size());
  for (const std::vector<uint8_t>& png : pngs) {
    if (png.size() < kPngHeaderSize || std::memcmp(png.data(), kPngSignature.data(), kPngSignature.size()) != 0) {
      return {};
    }
    const uint32_t width = BigEndian32(png, kIhdrWidthAt);
    const uint32_t height = BigEndian32(png, kIhdrWidthAt + 4);
    // Must come before SideByte, which keeps only the low byte: a side of 257 would be written as
    // 1.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return {};
    out.push_back(SideByte(width));
    out.push_back(SideByte(height));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, kBitsPerPixel);
    Put32(out, static_cast<uint32_t>(png.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const std::vector<uint8_t>& png : pngs) out.insert(out.end(), png.begin(), png.end());
  return out;
}
