// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing picture.
#include "media/canvas.h"

#include <algorithm>
#include <cmath>

namespace media {
namespace {

// Takes the distance from a pixel's centre to a shape's edge, positive inside, and spreads the
// edge over one pixel: 0 gives half coverage, 0.5 or more full, -0.5 or less none.
double Coverage(double inside) { return std::clamp(inside + 0.5, 0.0, 1.0); }

// Light may have raised a channel above 1, so the value is clamped before it is scaled; without
// that the cast could wrap round.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The factor is not clamped here, so values outside 0 to 1 run past the two colours; Blend limits
// its alpha before calling.
Colour Mix(Colour a, Colour b, double t) {
  const float k = static_cast<float>(t);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

Colour Scale(Colour c, double k) {
  const float f = static_cast<float>(k);
  return {c.r * f, c.g * f, c.b * f};
}

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

void Canvas::Blend(int x, int y, Colour colour, double alpha) {
  // Pixels off the picture are skipped, which lets the shapes below loop over their whole box
  // without clipping it.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0) return;
  Colour& p = pixels_[static_cast<size_t>(y) * width_ + x];
  p = Mix(p, colour, std::min(alpha, 1.0));
}

void Canvas::AddLight(int x, int y, Colour colour, double amount) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0.0) return;
  Colour& p = pixels_[static_cast<size_t>(y) * width_ + x];
  const Colour add = Scale(colour, amount);
  // The sum is left unclamped, so overlapping lights keep adding up until ToByte caps them. A
  // later Blend still covers the light, so the order of drawing matters.
  p = {p.r + add.r, p.g + add.g, p.b + add.b};
}

Colour Canvas::At(int x, int y) const {
  // Places outside give the nearest edge pixel; the picture must have at least one pixel for these
  // ranges to be valid.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::VerticalGradient(Colour top, Colour bottom) {
  for (int y = 0; y < height_; ++y) {
    // A picture one row high takes the top colour, which avoids dividing by zero. The rows are
    // overwritten, not blended, so this belongs before other drawing.
    const Colour c = Mix(top, bottom, height_ > 1 ? static_cast<double>(y) / (height_ - 1) : 0.0);
    std::fill_n(pixels_.begin() + static_cast<long>(y) * width_, width_, c);
  }
}

void Canvas::Disc(double cx, double cy, double radius, Colour colour, double alpha) {
  // The box reaches a pixel past the radius to hold the soft edge. With radius 2, a pixel whose
  // centre is 1.8 away gets 0.7 coverage.
  const int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
  const int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      Blend(x, y, colour, alpha * Coverage(radius - d));
    }
  }
}

// The radius must be above zero, as distances are divided by it. The light falls to about 14
// percent at the radius and 0.03 percent at twice that, where the box ends, so the cut does not
// show.
void Canvas::Glow(double cx, double cy, double radius, Colour colour, double amount) {
  const int x0 = static_cast<int>(std::floor(cx - 2 * radius)), x1 = static_cast<int>(std::ceil(cx + 2 * radius));
  const int y0 = static_cast<int>(std::floor(cy - 2 * radius)), y1 = static_cast<int>(std::ceil(cy + 2 * radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      AddLight(x, y, colour, amount * std::exp(-2.0 * d * d));
    }
  }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Colour colour, double alpha) {
  const double half = width / 2.0;
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
  const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
  const int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
  const double dx = x1 - x0, dy = y1 - y0;
  // The small floor keeps a line of no length from dividing by zero; it then comes out as a round
  // dot.
  const double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // The nearest point on the line, 0 at its start and 1 at its end. The clamp holds it between
      // the ends, which gives the line round caps.
      const double t = std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0);
      const double d = std::hypot(px - t * dx, py - t * dy);
      Blend(x, y, colour, alpha * Coverage(half - d));
    }
  }
}

void Canvas::Block(double x, double y, double size, Colour colour, double alpha) {
  const Colour light = Mix(colour, {1, 1, 1}, 0.55);
  const Colour shade = Scale(colour, 0.45);
  // A bevel a fifth of the block wide, but at least one pixel: 2 for a block of 10.
  const double edge = std::max(1.0, size / 5.0);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const int x1 = static_cast<int>(std::ceil(x + size)), y1 = static_cast<int>(std::ceil(y + size));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      // How much of this pixel the block covers, for blocks between whole pixels.
      const double cover = std::clamp(std::min(px + 1.0, x + size) - std::max<double>(px, x), 0.0, 1.0) *
                           std::clamp(std::min(py + 1.0, y + size) - std::max<double>(py, y), 0.0, 1.0);
      // The pixel's centre measured from the block's own corner, so the bevel moves with a block
      // that lies between whole pixels.
      const double u = px + 0.5 - x, v = py + 0.5 - y;
      // The lit and the shaded edges meet on the diagonals of the other two corners.
      Colour c = colour;
      // With size 10 and edge 2, (8.5, 0.5) is still light, but (9.5, 0.5) fails the diagonal test
      // and falls through to the shade of the right edge.
      if ((v < edge && u < size - v) || (u < edge && v < size - u)) c = light;
      else if (v > size - edge || u > size - edge) c = shade;
      // A block of size 4 at x 2.25 covers pixel 2 by 0.75 and pixel 6 by 0.25, so slow movement
      // looks smooth.
      Blend(px, py, c, alpha * cover);
    }
  }
}

// Three bytes a pixel, blue first, rows from the top with no padding between them.
std::vector<uint8_t> Canvas::ToBgr24() const {
  std::vector<uint8_t> out;
  out.reserve(pixels_.size() * 3);
  for (const Colour& p : pixels_) {
    out.push_back(ToByte(p.b));
    out.push_back(ToByte(p.g));
    out.push_back(ToByte(p.r));
  }
  return out;
}

}  // namespace media
