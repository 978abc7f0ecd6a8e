// The display's pixel loops: memcpy rows, branch-free keyed rows, nearest-neighbour stretch, fills.
#include "platform/display_blit.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace displayblit {
namespace {

// Copied byte by byte into a local because a pixel's address need not be aligned for a uint32_t.
// All four bytes count, so two pixels that differ only in the unused byte compare as different.
uint32_t Load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void Store32(uint8_t* p, uint32_t value) { std::memcpy(p, &value, sizeof value); }

// Reads exactly three bytes, lowest first, and leaves the top byte zero. A four-byte load would
// run past the last pixel of a row.
uint32_t Load24(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

// Writes the source pixel over the destination unless it equals the key, without a branch.
void KeyedPixel32(uint8_t* d, const uint8_t* s, uint32_t key) {
  const uint32_t value = Load32(s);
  // A differing pixel gives 0u - 1 = 0xFFFFFFFF, which takes the source whole; one equal to the
  // key gives 0, which writes the destination's own value back.
  const uint32_t take = 0u - static_cast<uint32_t>(value != key);
  Store32(d, (value & take) | (Load32(d) & ~take));
}

void KeyedPixel24(uint8_t* d, const uint8_t* s, uint32_t key) {
  const uint32_t value = Load24(s);
  const uint8_t take = static_cast<uint8_t>(0u - static_cast<uint32_t>(value != key));
  for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>((s[i] & take) | (d[i] & ~take));
}

void KeyedRow(uint8_t* d, const uint8_t* s, int width, int bytesPerPixel, uint32_t key) {
  if (bytesPerPixel == 4) {
    for (int x = 0; x < width; ++x) KeyedPixel32(d + 4 * x, s + 4 * x, key);
  } else {
    for (int x = 0; x < width; ++x) KeyedPixel24(d + 3 * x, s + 3 * x, key);
  }
}

// Byte offsets of the source columns for each destination column (reused between calls).
const std::vector<int>& StretchColumns(int dstWidth, int srcWidth, int bytesPerPixel) {
  // The next call overwrites this table, so a caller must be done with the returned reference
  // before asking for another width.
  static std::vector<int> columns;
  columns.resize(static_cast<size_t>(dstWidth));
  for (int x = 0; x < dstWidth; ++x) {
    // Samples at the middle of the destination column: 2 columns stretched to 4 read 0, 0, 1, 1,
    // and 4 shrunk to 2 read 1 and 3. The result stays below srcWidth, and 64 bits keep the
    // product from overflowing.
    const int64_t sx = (2 * static_cast<int64_t>(x) + 1) * srcWidth / (2 * static_cast<int64_t>(dstWidth));
    columns[static_cast<size_t>(x)] = static_cast<int>(sx) * bytesPerPixel;
  }
  return columns;
}

int StretchRow(int y, int dstHeight, int srcHeight) {
  return static_cast<int>((2 * static_cast<int64_t>(y) + 1) * srcHeight / (2 * static_cast<int64_t>(dstHeight)));
}

}  // namespace

uint32_t PixelMask(int bytesPerPixel) { return bytesPerPixel == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu; }

uint32_t ReadPixel(const uint8_t* pixel, int bytesPerPixel) {
  return bytesPerPixel == 4 ? Load32(pixel) : Load24(pixel);
}

// The size comes from dst alone, so src must hold at least as many rows and columns. Row order
// protects source rows not yet read; memmove covers overlap within a single row.
void CopyRows(const PixelArea& dst, const PixelArea& src, int bytesPerPixel) {
  const size_t rowBytes = static_cast<size_t>(dst.width) * static_cast<size_t>(bytesPerPixel);
  const bool upwards = dst.first > src.first;  // moving down in the same memory: last row first
  for (int i = 0; i < dst.height; ++i) {
    const int y = upwards ? dst.height - 1 - i : i;
    std::memmove(dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch, src.first + static_cast<std::ptrdiff_t>(y) * src.pitch,
                 rowBytes);
  }
}

void CopyKeyedRows(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, uint32_t key) {
  // Load24 leaves the top byte zero, so a 3-byte key with bits set there would match no pixel and
  // nothing would be left out.
  key &= PixelMask(bytesPerPixel);
  for (int y = 0; y < dst.height; ++y) {
    KeyedRow(dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch, src.first + static_cast<std::ptrdiff_t>(y) * src.pitch,
             dst.width, bytesPerPixel, key);
  }
}

void Stretch(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, bool keyed, uint32_t key) {
  key &= PixelMask(bytesPerPixel);
  const std::vector<int>& columns = StretchColumns(dst.width, src.width, bytesPerPixel);
  const size_t rowBytes = static_cast<size_t>(dst.width) * static_cast<size_t>(bytesPerPixel);
  // No source row is negative, so the first row is drawn in full and never copied from above the
  // area.
  int previousRow = -1;
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* d = dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch;
    const int row = StretchRow(y, dst.height, src.height);
    // Keyed rows are drawn each time, because the row above also holds the background that showed
    // through there.
    if (!keyed && row == previousRow) {  // a repeated source row: the row above is already it
      std::memcpy(d, d - dst.pitch, rowBytes);
      continue;
    }
    previousRow = row;
    const uint8_t* s = src.first + static_cast<std::ptrdiff_t>(row) * src.pitch;
    if (keyed && bytesPerPixel == 4) {
      for (int x = 0; x < dst.width; ++x) KeyedPixel32(d + 4 * x, s + columns[static_cast<size_t>(x)], key);
    } else if (keyed) {
      for (int x = 0; x < dst.width; ++x) KeyedPixel24(d + 3 * x, s + columns[static_cast<size_t>(x)], key);
    } else if (bytesPerPixel == 4) {
      for (int x = 0; x < dst.width; ++x) std::memcpy(d + 4 * x, s + columns[static_cast<size_t>(x)], 4);
    } else {
      for (int x = 0; x < dst.width; ++x) std::memcpy(d + 3 * x, s + columns[static_cast<size_t>(x)], 3);
    }
  }
}

void Fill(const PixelArea& dst, int bytesPerPixel, uint32_t colour) {
  uint8_t bytes[4];
  // Three-byte pixels take the colour's first three bytes as they lie in memory; on a
  // little-endian machine that is the order Load24 reads.
  std::memcpy(bytes, &colour, sizeof bytes);
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* row = dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch;
    if (bytesPerPixel == 4) {
      for (int x = 0; x < dst.width; ++x) Store32(row + 4 * x, colour);
    } else {
      for (int x = 0; x < dst.width; ++x) std::memcpy(row + 3 * x, bytes, 3);
    }
  }
}

}  // namespace displayblit
