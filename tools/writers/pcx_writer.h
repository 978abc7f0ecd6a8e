// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX writer: headers, run-length encoded scan lines and whole images, for test fixtures, fuzz
// seeds, the benchmarks and the data generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pcxwriter {

// An image of `planes` 8-bit planes; samples[(y * width + x) * planes + k] is plane k of the pixel
// (for a colour image plane 0 is red, 1 green, 2 blue).
struct Image {
  int width = 0;
  int height = 0;
  int planes = 3;
  std::vector<uint8_t> samples;
  uint8_t At(int x, int y, int plane) const { return samples[(static_cast<size_t>(y) * width + x) * planes + plane]; }
};

// A deterministic image whose every pixel differs from its neighbours.
Image Pattern(int width, int height, int planes = 3, int seed = 0);
// An image of one colour (red, green, blue) with `planes` 3.
Image Filled(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

// The 128-byte header. Version 5, encoding 1, 8 bits per pixel; the image spans (0, 0) to
// (width - 1, height - 1).
std::vector<uint8_t> Header(int width, int height, int planes, int bytesPerLine, uint8_t manufacturer = 0x0A);

// Appends the bytes run-length encoded: runs of up to 63, and every byte of 0xC0 or more as a run.
void AppendEncoded(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count);

// The even bytes per line that PCX files use for a width.
int BytesPerLine(int width);

// The whole file: header and each scan line's planes encoded separately (padding bytes 0).
std::vector<uint8_t> Encode(const Image& image);

std::string AsString(const std::vector<uint8_t>& bytes);

}  // namespace pcxwriter
