// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing primitives, masks and noise for the generated pictures.
#include "common/image.h"

#include <algorithm>
#include <cmath>

#include "writers/file_bytes.h"
#include "writers/pcx_writer.h"

namespace datagen {

namespace {

// Paints pixels into RGB rasters and builds coverage masks to lay over them. A shape is sampled
// into a Mask, which may then be padded, widened or softened before BlendMask or BlendMaskGradient
// puts it on an Image. Drawing reaches the pixels through Set or Blend, which clip at the border,
// so callers may pass shapes that hang over it. Colour arithmetic runs in float and Channel rounds
// and clamps it to a byte. Blend and Shade pass their results through Opaque and so never leave
// kKey behind, while Set and the fills store a colour as given.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

constexpr int kSamples = 4;  // per axis, for the anti-aliased shapes

}  // namespace

// `t` is not limited here: values outside 0..1 extrapolate until Channel clamps them. The result
// may equal kKey, so keyed pictures need Opaque on top.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t), Channel(a.b + (b.b - a.b) * t)};
}

Rgb Scale(Rgb c, float factor) { return {Channel(c.r * factor), Channel(c.g * factor), Channel(c.b * factor)}; }

Rgb Opaque(Rgb c) {
  // One step of green, (255, 1, 255), is enough, because Paste compares for exact equality.
  if (c == kKey) c.g = 1;
  return c;
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::Set(int x, int y, Rgb c) {
  if (Contains(x, y)) pixels_[Index(x, y)] = c;
}

void Image::Blend(int x, int y, Rgb c, float alpha) {
  if (!Contains(x, y) || alpha <= 0.0f) return;
  Rgb& p = pixels_[Index(x, y)];
  // The old pixel takes part even when it is kKey: white at alpha 0.5 over it gives (255, 128,
  // 255), a visible pink.
  p = Opaque(Mix(p, c, std::min(alpha, 1.0f)));
}

void FillRect(Image& img, Rect r, Rgb c) {
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) img.Set(x, y, c);
}

void FillGradient(Image& img, Rect r, Rgb top, Rgb bottom) {
  for (int y = r.y; y < r.Bottom(); ++y) {
    // Dividing by h - 1 makes the last row exactly `bottom`: with h = 5 the steps are 0, 0.25,
    // 0.5, 0.75, 1. A single row would divide by zero, so it takes `top`.
    const Rgb c = Mix(top, bottom, r.h > 1 ? float(y - r.y) / float(r.h - 1) : 0.0f);
    for (int x = r.x; x < r.Right(); ++x) img.Set(x, y, c);
  }
}

void Bevel(Image& img, Rect r, int thickness, Rgb light, Rgb dark, bool sunken) {
  // A recessed edge is the raised one with the light coming from the other side.
  if (sunken) std::swap(light, dark);
  for (int t = 0; t < thickness; ++t) {
    const Rect e = r.Inset(t);
    for (int x = e.x; x < e.Right(); ++x) {
      img.Set(x, e.y, light);
      img.Set(x, e.Bottom() - 1, dark);
    }
    // The columns run after the rows and overwrite their ends, so the two mixed corners have to be
    // set after both loops.
    for (int y = e.y; y < e.Bottom(); ++y) {
      img.Set(e.x, y, light);
      img.Set(e.Right() - 1, y, dark);
    }
    // The corner where the lit and the dark edge meet goes half way.
    img.Set(e.Right() - 1, e.y, Mix(light, dark, 0.5f));
    img.Set(e.x, e.Bottom() - 1, Mix(light, dark, 0.5f));
  }
}

// With both colours equal the mixed corners come out as `c` too, leaving a plain one-pixel frame.
void Outline(Image& img, Rect r, Rgb c) { Bevel(img, r, 1, c, c); }

void Paste(Image& dst, const Image& src, int x, int y, bool keyed) {
  for (int sy = 0; sy < src.Height(); ++sy)
    for (int sx = 0; sx < src.Width(); ++sx) {
      const Rgb c = src.At(sx, sy);
      if (!keyed || !(c == kKey)) dst.Set(x + sx, y + sy, c);
    }
}

// Image::At does not check its coordinates, so Contains must come before the read; Set alone would
// only guard the write.
void Shade(Image& img, Rect r, float factor) {
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x)
      if (img.Contains(x, y)) img.Set(x, y, Opaque(Scale(img.At(x, y), factor)));
}

// Reads outside count as no coverage, which lets Dilate and Blur run their windows over the edge.
// Ref has no such check.
float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
  return a[static_cast<size_t>(y) * width + x];
}

// Each pixel takes the strongest coverage within a disc, weakened near its rim. With radius 2, a
// neighbour 1 away counts fully, one 2 away counts half and the diagonal (2, 2) is left out. The
// size stays the same, so growth past the border is lost unless the mask was padded first.
Mask Dilate(const Mask& m, int radius) {
  Mask out(m.width, m.height);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      float best = 0.0f;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const float d = std::sqrt(float(dx * dx + dy * dy));
          if (d > radius + 0.5f) continue;
          const float fall = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          best = std::max(best, m.At(x + dx, y + dy) * fall);
        }
      out.Ref(x, y) = best;
    }
  return out;
}

Mask Blur(const Mask& m, int radius) {
  Mask h(m.width, m.height), out(m.width, m.height);
  // The divisor stays the full window even at the border, so coverage fades there: in a mask
  // filled with 1, radius 1 leaves 4/9 in a corner. Averaging rows and then columns equals a
  // square window at far less cost.
  const float n = float(2 * radius + 1);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      float s = 0.0f;
      for (int d = -radius; d <= radius; ++d) s += m.At(x + d, y);
      h.Ref(x, y) = s / n;
    }
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      float s = 0.0f;
      for (int d = -radius; d <= radius; ++d) s += h.At(x, y + d);
      out.Ref(x, y) = s / n;
    }
  return out;
}

Mask Pad(const Mask& m, int pad) {
  Mask out(m.width + 2 * pad, m.height + 2 * pad);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) out.Ref(x + pad, y + pad) = m.At(x, y);
  return out;
}

namespace {

// Tests points at 0.125, 0.375, 0.625 and 0.875 along each axis of a pixel. Coverage is the share
// that falls inside, in steps of 1/16.
template <typename Inside>
Mask Supersample(int w, int h, Inside inside) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) ? 1 : 0;
      m.Ref(x, y) = float(hits) / float(kSamples * kSamples);
    }
  return m;
}

}  // namespace

// Coordinates count from pixel edges, not centres, so a disc in the middle of a 16-pixel mask has
// its centre at 8.
Mask DiscMask(int w, int h, float cx, float cy, float radius) {
  return Supersample(w, h, [&](float x, float y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  });
}

Mask PolygonMask(int w, int h, const std::vector<float>& xy) {
  const size_t n = xy.size() / 2;
  // Even-odd rule, so any simple polygon works, convex or not.
  return Supersample(w, h, [&](float px, float py) {
    bool in = false;
    // `j` trails `i` by one corner and starts at the last, which closes the outline. With no
    // corners the loop never runs and the mask stays empty.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      // Counts edges crossed to the right of the point. Using > on both ends counts a shared
      // corner once and skips level edges, so yj - yi is never zero.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  });
}

void BlendMask(Image& img, const Mask& m, int x, int y, Rgb c, float opacity) {
  for (int my = 0; my < m.height; ++my)
    for (int mx = 0; mx < m.width; ++mx) img.Blend(x + mx, y + my, c, m.At(mx, my) * opacity);
}

void BlendMaskGradient(Image& img, const Mask& m, int x, int y, Rgb top, Rgb bottom) {
  for (int my = 0; my < m.height; ++my) {
    // The ramp spans all rows of the mask, padding included, so a padded mask shows less of both
    // end colours on its shape.
    const Rgb c = Mix(top, bottom, m.height > 1 ? float(my) / float(m.height - 1) : 0.0f);
    for (int mx = 0; mx < m.width; ++mx) img.Blend(x + mx, y + my, c, m.At(mx, my));
  }
}

float Hash(int x, int y, int seed) {
  // Unsigned arithmetic keeps the wrap-around defined, for negative coordinates as well.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so both 0 and 1 can be reached.
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float ValueNoise(float x, float y, int seed) {
  // Floor, not a plain cast, keeps cells even below zero: -0.25 belongs to cell -1 with fraction
  // 0.75.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  // The curve is flat at 0 and 1, so neighbouring cells join without a crease; 0.25 becomes
  // 0.15625.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed);
  const float c = Hash(x0, y0 + 1, seed), d = Hash(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float Fractal(float x, float y, int octaves, int seed) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own seed, so that the layers do not repeat one lattice at different
    // scales.
    sum += ValueNoise(x, y, seed + o * 101) * amplitude;
    total += amplitude;
    x *= 2.0f;
    y *= 2.0f;
    amplitude *= 0.5f;
  }
  // Dividing by the summed weights, 0.875 for three octaves, brings the result back to 0..1. At
  // least one octave is needed.
  return sum / total;
}

int WritePcx(const std::string& path, const Image& image) {
  pcxwriter::Image planes{image.Width(), image.Height(), 3, {}};
  planes.samples.reserve(static_cast<size_t>(image.Width()) * image.Height() * 3);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb c = image.At(x, y);
      planes.samples.insert(planes.samples.end(), {c.r, c.g, c.b});
    }
  }
  return WriteFileBytes(path, pcxwriter::Encode(planes)) ? 1 : 0;
}

}  // namespace datagen
