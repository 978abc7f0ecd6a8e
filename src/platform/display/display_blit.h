// SPDX-License-Identifier: GPL-2.0-or-later
// The display's pixel loops: plain, keyed and stretching copies and fills between rectangles of
// plain memory. Callers have checked the rectangles; nothing here reads or writes outside them.
#pragma once
#include <cstdint>

namespace displayblit {

// A rectangle of pixels: its top-left pixel, the rows' distance in bytes, its size in pixels.
struct PixelArea {
  uint8_t* first = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// Equal sizes. Rows are moved, not copied, in the order that keeps an overlapping area intact.
void CopyRows(const PixelArea& dst, const PixelArea& src, int bytesPerPixel);
// Equal sizes; source pixels whose whole value (3 or 4 bytes) equals key are left out. The areas
// must not overlap.
void CopyKeyedRows(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, uint32_t key);
// Any sizes, nearest neighbour (each destination pixel takes the source pixel under its centre).
// keyed: key pixels are left out. The areas must not overlap.
void Stretch(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, bool keyed, uint32_t key);
// Every pixel gets the low 3 or 4 bytes of colour.
void Fill(const PixelArea& dst, int bytesPerPixel, uint32_t colour);

// The pixel's 3 or 4 bytes as a little-endian value.
uint32_t ReadPixel(const uint8_t* pixel, int bytesPerPixel);
// The bits of a pixel value that a keyed copy compares.
uint32_t PixelMask(int bytesPerPixel);

}  // namespace displayblit
