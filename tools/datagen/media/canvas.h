// SPDX-License-Identifier: GPL-2.0-or-later
// A small floating-point picture for drawing the video frames: fills, soft discs, glows, thick
// lines and blocks, all anti-aliased by distance, turned into BGR24 rows at the end.
#pragma once
#include <cstdint>
#include <vector>

namespace media {

struct Colour {
  float r, g, b;
};

Colour Mix(Colour a, Colour b, double t);
Colour Scale(Colour c, double k);

class Canvas {
 public:
  Canvas(int width, int height, Colour background);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Blends `colour` over pixel (x, y) by `alpha` (0 to 1); outside the picture nothing happens.
  void Blend(int x, int y, Colour colour, double alpha);
  // Adds light: brightens without covering.
  void AddLight(int x, int y, Colour colour, double amount);
  Colour At(int x, int y) const;

  void VerticalGradient(Colour top, Colour bottom);
  void Disc(double cx, double cy, double radius, Colour colour, double alpha = 1.0);
  void Glow(double cx, double cy, double radius, Colour colour, double amount);
  void Line(double x0, double y0, double x1, double y1, double width, Colour colour, double alpha = 1.0);
  // A bevelled square block: lit top and left edges, shaded bottom and right.
  void Block(double x, double y, double size, Colour colour, double alpha = 1.0);

  std::vector<uint8_t> ToBgr24() const;

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace media
