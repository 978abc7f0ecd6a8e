// SPDX-License-Identifier: GPL-2.0-or-later
// Drawn fixture pictures for a whole game screen: background, frame, block and weapon tiles, a
// seven-segment digit font, next-piece tiles and the camera's noise and overlay frames.
#pragma once
#include <cstdint>

#include "writers/pcx_writer.h"

namespace screenfixtures {

using pcxwriter::Image;

inline void Set(Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  uint8_t* p = &image.samples[(static_cast<size_t>(y) * image.width + x) * 3];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

inline void Box(Image& image, int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) Set(image, x, y, r, g, b);
  }
}

// A dark blue to purple gradient.
inline Image Background(int width, int height) {
  Image image = pcxwriter::Filled(width, height, 0, 0, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Set(image, x, y, static_cast<uint8_t>(20 + x / 8), static_cast<uint8_t>(10 + y / 12), static_cast<uint8_t>(60 + y / 4));
    }
  }
  return image;
}

// Black (its top-left colour, so see-through) but for grey bevelled borders around the given boxes.
struct Hole {
  int x, y, w, h;
};
inline Image Frame(int width, int height, const Hole* holes, int count) {
  Image image = pcxwriter::Filled(width, height, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const Hole& h = holes[i];
    Box(image, h.x - 6, h.y - 6, h.w + 12, 6, 180, 180, 190);
    Box(image, h.x - 6, h.y + h.h, h.w + 12, 6, 90, 90, 100);
    Box(image, h.x - 6, h.y, 6, h.h, 160, 160, 170);
    Box(image, h.x + h.w, h.y, 6, h.h, 110, 110, 120);
  }
  return image;
}

constexpr uint8_t kColours[5][3] = {{220, 40, 40}, {40, 200, 60}, {50, 90, 230}, {230, 200, 40}, {200, 60, 210}};

// One bevelled 21 x 21 tile at (22k + 1, 22m + 1).
inline void Tile(Image& image, int k, int m, const uint8_t* c, int variant) {
  const int x0 = 22 * k + 1, y0 = 22 * m + 1;
  Box(image, x0, y0, 21, 21, c[0], c[1], c[2]);
  Box(image, x0, y0, 21, 2, 255, 255, 255);
  Box(image, x0, y0 + 19, 21, 2, static_cast<uint8_t>(c[0] / 2), static_cast<uint8_t>(c[1] / 2),
      static_cast<uint8_t>(c[2] / 2));
  Box(image, x0 + 4 + variant * 2, y0 + 7, 5, 5, 255, 255, 255);
}

// Rows 0-4 the five colours in five variants, rows 15-17 the bomb block of each theme.
inline Image Blocks() {
  Image image = pcxwriter::Filled(112, 400, 0, 0, 0);
  for (int m = 0; m < 5; ++m) {
    for (int k = 0; k < 5; ++k) Tile(image, k, m, kColours[m], k);
  }
  const uint8_t bomb[3][3] = {{250, 120, 0}, {255, 60, 60}, {120, 255, 120}};
  for (int t = 0; t < 3; ++t) Tile(image, 0, 15 + t, bomb[t], 0);
  return image;
}

// Row t: the bomb piece of theme t + 1, a round bomb on black (the key at (1, 1)).
inline Image Weapons() {
  Image image = pcxwriter::Filled(135, 70, 0, 0, 0);
  for (int t = 0; t < 3; ++t) {
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 21; ++x) {
        const int dx = x - 10, dy = y - 11;
        if (dx * dx + dy * dy < 64) Set(image, 1 + x, 22 * t + 1 + y, 90, 90, static_cast<uint8_t>(90 + 60 * t));
      }
    }
    Box(image, 11, 22 * t + 2, 2, 4, 255, 200, 0);
  }
  return image;
}

// Seven-segment digits, 15 x 19, digit d of row f at (16d + 1, 20f + 1); row f in its own colour.
inline Image Font() {
  Image image = pcxwriter::Filled(162, 82, 0, 0, 0);
  // Segments a b c d e f g as bits 0..6.
  const uint8_t segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const uint8_t colours[4][3] = {{255, 255, 255}, {255, 220, 80}, {120, 255, 255}, {255, 120, 120}};
  for (int f = 0; f < 4; ++f) {
    const uint8_t* c = colours[f];
    for (int d = 0; d < 10; ++d) {
      const int x0 = 16 * d + 1 + 2, y0 = 20 * f + 1 + 1;
      const uint8_t s = segments[d];
      if (s & 0x01) Box(image, x0 + 2, y0, 7, 2, c[0], c[1], c[2]);
      if (s & 0x02) Box(image, x0 + 9, y0 + 2, 2, 6, c[0], c[1], c[2]);
      if (s & 0x04) Box(image, x0 + 9, y0 + 10, 2, 6, c[0], c[1], c[2]);
      if (s & 0x08) Box(image, x0 + 2, y0 + 16, 7, 2, c[0], c[1], c[2]);
      if (s & 0x10) Box(image, x0, y0 + 10, 2, 6, c[0], c[1], c[2]);
      if (s & 0x20) Box(image, x0, y0 + 2, 2, 6, c[0], c[1], c[2]);
      if (s & 0x40) Box(image, x0 + 2, y0 + 8, 7, 2, c[0], c[1], c[2]);
    }
  }
  return image;
}

// Tile n at (64 (n mod 4), 58 (n div 4)): the piece's four cells as small squares on black.
inline Image NextPieces(const uint8_t* pieceTable) {
  Image image = pcxwriter::Filled(256, 116, 0, 0, 0);
  for (int n = 0; n < 8; ++n) {
    const int x0 = 64 * (n % 4) + 8, y0 = 58 * (n / 4) + 5;
    const uint8_t* c = kColours[n % 5];
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        if (pieceTable[64 * n + 4 * j + i]) Box(image, x0 + 12 * i, y0 + 12 * j, 11, 11, c[0], c[1], c[2]);
      }
    }
  }
  return image;
}

// Row 0: four noise frames of grey speckles (black is the key); rows 120 and 240: ten overlay frames,
// a white crosshair growing with n.
inline Image Static() {
  Image image = pcxwriter::Filled(640, 360, 0, 0, 0);
  uint32_t seed = 12345;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 512; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint8_t v = static_cast<uint8_t>((seed >> 16) & 0xFF);
      if (v > 60) Set(image, x, y, v, v, v);
    }
  }
  for (int n = 0; n < 10; ++n) {
    const int x0 = 128 * (n % 5), y0 = 120 + 120 * (n / 5);
    Box(image, x0 + 62, y0 + 20, 3, 80, 255, 255, 255);
    Box(image, x0 + 24, y0 + 58, 80, 3, 255, 255, 255);
    Box(image, x0 + 10, y0 + 10, 8 + 10 * n, 4, 255, 40, 40);
  }
  return image;
}

}  // namespace screenfixtures
