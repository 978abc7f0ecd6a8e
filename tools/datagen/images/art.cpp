// SPDX-License-Identifier: GPL-2.0-or-later
// Lettering with outline, shadow and glow; panels; the lit blocks and the bomb.
#include "images/art.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// DrawTextInRect multiplies this by the pixel size to get the cap height; size 17 gives 12.41,
// rounded to 12 rows.
constexpr float kCapHeight = 0.73f;  // DejaVu capitals and digits, as a share of the pixel size

// The light comes from the upper left, a little in front of the screen.
constexpr float kLightX = -0.55f, kLightY = -0.65f, kLightZ = 0.52f;

// The light vector is about one unit long, so a unit normal gives at most about 1. Normals turned
// away from the light would give a negative product and are held at 0. A surface facing the viewer
// squarely, (0, 0, 1), gets 0.52.
float Lambert(float nx, float ny, float nz) {
  return std::max(0.0f, nx * kLightX + ny * kLightY + nz * kLightZ);
}

}  // namespace

// Layers are painted back to front: glow, shadow, outline, then the colour ramp of the letters.
// Each later layer covers the middle of the one before, so changing the order would bury the
// lettering.
int DrawText(Image& img, const std::string& text, const TextStyle& style, int x, int y) {
  // Dilating and blurring spread coverage outwards, and the padding gives them room inside the
  // mask. With a glow of 2, a shadow of 1 and no outline, pad is max(0, 4, 1) + 1 = 5. Starting at
  // x - pad and y - pad keeps the unpadded mask at (x, y).
  const int pad = std::max({style.outline, style.glow * 2, style.shadow}) + 1;
  const Mask glyphs = Pad(RenderText(text, style.face, style.size), pad);
  const int ox = x - pad, oy = y - pad;
  if (style.glow > 0) BlendMask(img, Blur(Dilate(glyphs, 1), style.glow), ox, oy, style.glowColour, style.glowOpacity);
  // The shadow is cast from the outlined shape, not from the bare letters, so it still shows
  // beyond a thick outline.
  const Mask body = style.outline > 0 ? Dilate(glyphs, style.outline) : glyphs;
  if (style.shadow > 0) {
    BlendMask(img, Blur(body, 1), ox + style.shadow, oy + style.shadow, {0, 0, 0}, style.shadowOpacity);
  }
  if (style.outline > 0) BlendMask(img, body, ox, oy, style.outlineColour);
  BlendMaskGradient(img, glyphs, ox, oy, style.top, style.bottom);
  // The padding comes off again, so the result doesn't depend on outline, glow or shadow.
  return glyphs.width - 2 * pad;
}

void DrawTextCentred(Image& img, const std::string& text, const TextStyle& style, int cx, int y) {
  // The 4 extra pixels move the start 2 further left: a text width of 50 makes w 54 and starts the
  // text at cx - 27.
  const int w = TextWidth(text, style.face, style.size) + 4;
  DrawText(img, text, style, cx - w / 2, y);
}

void DrawTextInRect(Image& img, const std::string& text, const TextStyle& style, Rect r) {
  int baseline = 0;
  const Mask m = RenderText(text, style.face, style.size, &baseline);
  const int cap = int(std::lround(style.size * kCapHeight));
  // The capitals begin baseline - cap rows below the mask's top, so that gap is subtracted to
  // centre the capitals rather than the whole mask. In a rectangle at y = 2, 39 high, with cap 12
  // and baseline 16, the capitals should start at 2 + 13 = 15, and the mask therefore at 11.
  const int y = r.y + (r.h - cap) / 2 - (baseline - cap);
  DrawText(img, text, style, r.x + (r.w - m.width) / 2, y);
}

void DrawLogo(Image& img, const std::string& text, Face face, int size, int cx, int y, Rgb tint) {
  constexpr int kDepth = 6;
  // This must cover the widest spread below, a dilation of 3 followed by a blur of 6. The
  // extrusion needs no share of it, because it moves the whole mask instead of growing it.
  const int pad = 12;
  const Mask glyphs = Pad(RenderText(text, face, size), pad);
  const Mask edge = Dilate(glyphs, 2);
  const int x = cx - glyphs.width / 2, top = y - pad;
  BlendMask(img, Blur(Dilate(glyphs, 3), 6), x, top, tint, 0.55f);
  // The deepest copy goes first, so each nearer one covers all but a thin sliver of it. At d = 6
  // the colour is fully the near-black, at d = 1 it is five sixths the half-bright tint.
  for (int d = kDepth; d >= 1; --d) {
    const float t = float(d) / kDepth;
    BlendMask(img, edge, x + d, top + d, Mix(Scale(tint, 0.5f), {6, 6, 14}, t));
  }
  // The front copy is 2 pixels wider than the letters, so it remains as a dark outline once the
  // chrome is painted over it.
  BlendMask(img, edge, x, top, {16, 18, 30});
  for (int row = 0; row < glyphs.height; ++row) {
    // Chrome: a bright sky, a dark horizon just under the middle, light ground below.
    const float v = float(row - pad) / float(std::max(1, glyphs.height - 2 * pad));
    // v is measured over the unpadded height, so the horizon of 100-row lettering falls at row 52.
    // The two ramps don't meet there: that jump from light to dark is what looks like polished
    // metal.
    Rgb c;
    if (v < 0.52f) c = Mix({255, 255, 255}, Mix(tint, {200, 210, 230}, 0.4f), v / 0.52f);
    else c = Mix(Scale(tint, 0.35f), Mix(tint, {255, 255, 255}, 0.7f), std::min(1.0f, (v - 0.52f) / 0.48f));
    for (int col = 0; col < glyphs.width; ++col) img.Blend(x + col, top + row, c, glyphs.At(col, row));
  }
}

void MetalPanel(Image& img, Rect r, Rgb base, int seed, bool rivets) {
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) {
      // v runs from 0 on the top row to 1 on the bottom one; the max avoids dividing by zero on a
      // panel one row high.
      const float v = float(y - r.y) / float(std::max(1, r.h - 1));
      // The noise is sampled slowly along x and quickly down y, which stretches it into horizontal
      // brush marks.
      const float streak = Fractal(x * 0.02f, y * 0.9f, 3, seed) - 0.5f;
      // Without the streaks, brightness falls from 1.12 at the top to 0.84 at the bottom.
      const float sheen = 1.12f - 0.28f * v + 0.22f * streak;
      img.Set(x, y, Opaque(Scale(base, sheen)));
    }
  Bevel(img, r, 2, Scale(base, 1.7f), Scale(base, 0.45f));
  Outline(img, r, Scale(base, 0.25f));
  // Below 30 pixels either way the plate is left plain, bevel and outline included.
  if (!rivets || r.w < 30 || r.h < 30) return;
  const int inset = 7;
  // Right() and Bottom() are exclusive, hence the extra 1: a panel from 0 to 40 gets rivet centres
  // at 7 and 32, each 7 pixels from its edge.
  const int xs[] = {r.x + inset, r.Right() - inset - 1};
  const int ys[] = {r.y + inset, r.Bottom() - inset - 1};
  for (int cx : xs)
    for (int cy : ys) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const float d2 = float(dx * dx + dy * dy);
          // Only the four corners of the 5 x 5 square fail this (4 + 4 = 8), while (2, 1) gives
          // exactly 5 and stays, leaving a round head of 21 pixels.
          if (d2 > 5.0f) continue;
          const float nz = std::sqrt(std::max(0.0f, 1.0f - d2 / 6.0f));
          const float light = 0.35f + 1.1f * Lambert(dx / 2.5f, dy / 2.5f, nz);
          img.Set(cx + dx, cy + dy, Opaque(Scale(base, light)));
        }
    }
}

void SunkenRim(Image& img, Rect r, int rim, Rgb light, Rgb dark) {
  // The rectangle grows by `rim` on every side, so the ring surrounds `r` and callers may fill or
  // cut `r` afterwards without touching it.
  Bevel(img, {r.x - rim, r.y - rim, r.w + 2 * rim, r.h + 2 * rim}, rim, light, dark, true);
}

void DropShadow(Image& img, Rect r, int offset, float strength) {
  for (int d = offset; d >= 1; --d) {
    const float f = 1.0f - strength * float(offset - d + 1) / float(offset);
    Shade(img, {r.Right() + d - 1, r.y + d, 1, r.h}, f);
    Shade(img, {r.x + d, r.Bottom() + d - 1, r.w - 1, 1}, f);
  }
}

Rgb PieceColour(int colour) {
  static const Rgb kColoursTable[kColours] = {
      {214, 44, 40},   // crimson
      {236, 176, 30},  // amber
      {52, 178, 70},   // emerald
      {40, 112, 226},  // sapphire
      {150, 72, 212},  // amethyst
  };
  // Out-of-range colours take the nearest end of the table: -1 gives crimson, 7 gives amethyst.
  return kColoursTable[std::clamp(colour, 0, kColours - 1)];
}

void DrawBlockTile(Image& img, int x, int y, Rgb base, int variant, int size) {
  const Rgb light = Mix(base, {255, 255, 255}, 0.55f);
  const Rgb dark = Scale(base, 0.42f);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      // Pixels are mapped to the 0 to 20 grid of the full block, so the patterns below hold at any
      // size. At size 11, px = 3 becomes i = 6. `size` must be above 1, since size - 1 is the
      // divisor.
      const int i = px * (kCell - 1) / (size - 1), j = py * (kCell - 1) / (size - 1);
      // A face lit from the upper left, a slight pillow towards the centre.
      const float u = (i - 10.0f) / 10.0f, v = (j - 10.0f) / 10.0f;
      // The centre gets 1.0, the upper left corner 1 + 0.32 - 0.20 = 1.12 and the lower right
      // 0.48.
      float shade = 1.0f - 0.16f * (u + v) - 0.10f * (u * u + v * v);
      switch (variant) {
        case 1:  // raised inner square
          if (i >= 6 && i <= 14 && j >= 6 && j <= 14) shade *= (i == 6 || j == 6) ? 1.3f : (i == 14 || j == 14) ? 0.7f : 1.08f;
          break;
        case 2:  // a diagonal gloss band
          if (std::abs(i + j - 13) <= 2) shade *= 1.22f;
          break;
        case 3:  // embossed rivet
          if ((i - 10) * (i - 10) + (j - 10) * (j - 10) <= 9) shade *= (i + j < 20) ? 1.3f : 0.72f;
          break;
        case 4: {  // four facets of a cut stone
          // On the diagonals the two distances are equal and the strict comparison hands the pixel
          // to the upper or lower facet.
          const int dx = i - 10, dy = j - 10;
          if (std::abs(dx) <= 6 && std::abs(dy) <= 6)
            shade *= std::abs(dx) > std::abs(dy) ? (dx < 0 ? 1.22f : 0.8f) : (dy < 0 ? 1.32f : 0.72f);
          break;
        }
        default:
          break;
      }
      img.Set(x + px, y + py, Opaque(Scale(base, shade)));
    }
  // Small tiles keep a thin bevel and no outline, so the edges don't swallow the face.
  const int edge = size >= 16 ? 2 : 1;
  Bevel(img, {x, y, size, size}, edge, light, dark);
  if (edge > 1) Outline(img, {x, y, size, size}, Scale(base, 0.28f));
  // On a full-size block this is the first face pixel inside the 2-pixel bevel, so it must come
  // after the face is drawn.
  img.Set(x + 2, y + 2, Mix(light, {255, 255, 255}, 0.6f));
}

void DrawBomb(Image& img, float cx, float cy, float radius, Rgb body, Rgb spark, bool keyed) {
  // Lit from the front and from its own burning fuse: a bright face, a white highlight and a rim
  // of the spark's light round the shadowed side, so it reads on the darkest well.
  const int x0 = int(std::floor(cx - radius - 1)), y0 = int(std::floor(cy - radius - 1));
  const int size = int(std::ceil(2 * radius + 3));
  const Mask disc = DiscMask(size, size, cx - x0, cy - y0, radius);
  const Rgb rimLight = Mix(spark, {255, 255, 255}, 0.25f);
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      float a = disc.At(i, j);
      // Coverage is snapped to all or nothing, but the unsnapped value is read again below to find
      // the edge pixels.
      if (keyed) a = a >= 0.5f ? 1.0f : 0.0f;
      if (a <= 0.0f) continue;
      const float nx = (x0 + i + 0.5f - cx) / radius, ny = (y0 + j + 0.5f - cy) / radius;
      // Pixels on the rim can have centres just outside the circle; the max keeps the square root
      // from a negative number.
      const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
      const float diffuse = Lambert(nx, ny, nz);
      const float specular = std::pow(std::max(0.0f, diffuse), 12.0f);
      // The first factor grows towards the silhouette, the second towards the lower right: it is 1
      // at that edge and 0 at the upper left, where 0.35 - 0.65 is negative.
      const float rim = std::pow(1.0f - nz, 2.0f) * std::max(0.0f, 0.35f + 0.65f * (nx + ny) * 0.7071f);
      Rgb c = Scale(body, 0.55f + 1.45f * diffuse);
      c = Mix(c, rimLight, std::min(1.0f, rim * 2.2f));
      c = Mix(c, {255, 255, 255}, std::min(1.0f, specular * 1.6f));
      // A hard edge instead of a fringe, in the rim's light rather than in shadow.
      if (keyed && disc.At(i, j) < 0.85f) c = Mix(body, rimLight, 0.7f);
      img.Blend(x0 + i, y0 + j, Opaque(c), a);
    }
  // The fuse cap on the upper right, a short fuse and its spark: a white-hot core with rays.
  const float capX = cx + radius * 0.55f, capY = cy - radius * 0.7f;
  for (int d = -1; d <= 1; ++d) {
    img.Set(int(capX) + d, int(capY), Opaque(Mix(body, {255, 255, 255}, 0.55f)));
    img.Set(int(capX) + d, int(capY) + 1, Opaque(Scale(body, 1.3f)));
  }
  const Rgb fuse{220, 190, 130};
  img.Set(int(capX) + 1, int(capY) - 1, fuse);
  img.Set(int(capX) + 2, int(capY) - 2, fuse);
  // The spark continues the fuse's diagonal, one step past its two pixels. Fuse and rays use fixed
  // pixel offsets, so only the cap's position follows the radius.
  const int sx = int(capX) + 3, sy = int(capY) - 3;
  const Rgb flame = Mix(spark, {255, 230, 140}, 0.5f);
  for (int d = 1; d <= 3; ++d) {
    // Rays cool outwards: the white share is 0.5, 0.25 and 0 at distances 1, 2 and 3.
    const Rgb ray = Opaque(Mix(Scale(flame, 0.8f), {255, 255, 255}, 0.75f - 0.25f * d));
    img.Set(sx + d, sy, ray);
    img.Set(sx - d, sy, ray);
    img.Set(sx, sy + d, ray);
    img.Set(sx, sy - d, ray);
  }
  for (int dx : {-1, 1})
    for (int dy : {-1, 1}) img.Set(sx + dx, sy + dy, Opaque(Scale(flame, 0.85f)));
  img.Set(sx, sy, {255, 255, 240});
}

void HazardStripes(Image& img, Rect r, int width, Rgb a, Rgb b) {
  // Stripes follow x + y in image coordinates, not relative to `r`, so neighbouring rectangles
  // line up. With width 6, sums 0 to 5 take `b` and 6 to 11 take `a`; width must not be 0.
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) img.Set(x, y, ((x + y) / width) % 2 ? a : b);
}

}  // namespace datagen
