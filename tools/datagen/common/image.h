// SPDX-License-Identifier: GPL-2.0-or-later
// Images for the data generator: 24-bit RGB rasters, drawing primitives and coverage masks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The see-through colour of every keyed picture; drawing code never produces it by accident
// because Opaque() nudges any colour that would equal it.
constexpr Rgb kKey{255, 0, 255};

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float factor);
Rgb Opaque(Rgb c);

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgb fill = {});
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb c);
  // Lays `c` over the pixel with coverage `alpha` (0..1); outside the image nothing happens.
  void Blend(int x, int y, Rgb c, float alpha);

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  Rect Inset(int d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

void FillRect(Image& img, Rect r, Rgb c);
void FillGradient(Image& img, Rect r, Rgb top, Rgb bottom);
// A raised (or, with `sunken`, recessed) edge `thickness` pixels wide inside `r`.
void Bevel(Image& img, Rect r, int thickness, Rgb light, Rgb dark, bool sunken = false);
void Outline(Image& img, Rect r, Rgb c);
// Copies `src` with its top-left at (x, y); with `keyed`, pixels of kKey are skipped.
void Paste(Image& dst, const Image& src, int x, int y, bool keyed = false);
// Multiplies the pixels of `r` by `factor`, the look of a shadow or a glow laid over them.
void Shade(Image& img, Rect r, float factor);

// A coverage mask, 0..1 per pixel.
struct Mask {
  int width = 0, height = 0;
  std::vector<float> a;
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const;
  float& Ref(int x, int y) { return a[static_cast<size_t>(y) * width + x]; }
};

Mask Dilate(const Mask& m, int radius);
Mask Blur(const Mask& m, int radius);
// Grows the mask by `pad` pixels on every side, so that effects have room.
Mask Pad(const Mask& m, int pad);
// An anti-aliased disc and an anti-aliased convex polygon, sampled 4 x 4 per pixel.
Mask DiscMask(int w, int h, float cx, float cy, float radius);
Mask PolygonMask(int w, int h, const std::vector<float>& xy);

// Lays a mask over the image with its top-left at (x, y), coloured by `c`, scaled by `opacity`.
void BlendMask(Image& img, const Mask& m, int x, int y, Rgb c, float opacity = 1.0f);
// The same with a vertical colour ramp over the mask's rows.
void BlendMaskGradient(Image& img, const Mask& m, int x, int y, Rgb top, Rgb bottom);

// Deterministic noise: a hash of integer coordinates, smooth value noise and its fractal sum, 0..1.
float Hash(int x, int y, int seed);
float ValueNoise(float x, float y, int seed);
float Fractal(float x, float y, int octaves, int seed);

// Writes the image as a 24-bit PCX file (three planes, through the PCX writer); 1 on success, 0 on
// failure.
int WritePcx(const std::string& path, const Image& image);

}  // namespace datagen
