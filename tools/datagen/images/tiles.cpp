// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up images: digit font, blocks, bomb pieces and the mouse cursor.
#include <cmath>
#include <string>
#include <vector>

#include "images/art.h"
#include "images/generate.h"
#include "images/themes.h"

namespace datagen {

namespace {

// Ten digits at a pitch of 16 and three rows at a pitch of 20, plus a margin: the last digit
// starts at x 145 and the last row at y 41.
constexpr int kFontW = 162, kFontH = 62;
constexpr int kTilePitch = 22;
// Eighteen rows of 22 pixels make 396. The bomb blocks take rows 15 to 17, so the piece colours
// must fit in the fifteen rows above them.
constexpr int kBlocksW = 112, kBlocksH = 396;
constexpr int kBombRow = 15;
constexpr int kWeaponsW = 24, kWeaponsH = 66;
constexpr int kCursorSize = 17;

// Seven-segment geometry in a 15 x 19 place: segments a to g, each a six-sided bar.
std::vector<float> Segment(int s) {
  const float t = 1.2f;  // half thickness
  // A lying bar as x, y pairs, clockwise from its left tip; the tips sit on the centre line and
  // the body reaches t above and below it. The lambda v does the same for a standing bar, starting
  // from its upper tip.
  auto h = [&](float y, float x0, float x1) {
    return std::vector<float>{x0, y, x0 + t, y - t, x1 - t, y - t, x1, y, x1 - t, y + t, x0 + t, y + t};
  };
  auto v = [&](float x, float y0, float y1) {
    return std::vector<float>{x, y0, x + t, y0 + t, x + t, y1 - t, x, y1, x - t, y1 - t, x - t, y0 + t};
  };
  // The centre lines of the bars. Each bar is pulled in by 0.4 at both ends, which leaves a fine
  // gap where two of them meet.
  const float l = 3.0f, r = 12.0f, top = 2.2f, mid = 9.5f, bottom = 16.8f;
  switch (s) {
    case 0: return h(top, l + 0.4f, r - 0.4f);
    case 1: return v(r, top + 0.4f, mid - 0.4f);
    case 2: return v(r, mid + 0.4f, bottom - 0.4f);
    case 3: return h(bottom, l + 0.4f, r - 0.4f);
    case 4: return v(l, mid + 0.4f, bottom - 0.4f);
    case 5: return v(l, top + 0.4f, mid - 0.4f);
    default: return h(mid, l + 0.4f, r - 0.4f);
  }
}

// Segments lit for each digit, bit s for segment s.
constexpr int kSegmentsOf[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Leans a bar to the right about the middle line y 9.5 by moving only the x values: a point at y
// 2.2 goes 0.73 right and one at y 16.8 goes 0.73 left.
Mask Slanted(const std::vector<float>& poly) {
  std::vector<float> p = poly;
  for (size_t i = 0; i < p.size(); i += 2) p[i] += (9.5f - p[i + 1]) * 0.1f;
  return PolygonMask(kDigitW, kDigitH, p);
}

// Joins the bars whose bits are set; 0x06 lights segments 1 and 2, the right side, for the digit
// 1. Taking the larger value keeps overlapping soft edges from adding up.
Mask SegmentsMask(int bits) {
  Mask m(kDigitW, kDigitH);
  for (int s = 0; s < 7; ++s) {
    if (!(bits & (1 << s))) continue;
    const Mask one = Slanted(Segment(s));
    for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = std::max(m.a[i], one.a[i]);
  }
  return m;
}

Image SegmentDigit(int theme, int digit) {
  const Theme& t = ThemeAt(theme);
  Image tile = DigitBlank(theme);
  const Mask lit = SegmentsMask(kSegmentsOf[digit]);
  // The blurred halo goes down first, so that the sharp bars cover its middle and it shows only
  // around them.
  BlendMask(tile, Blur(lit, 1), 0, 0, t.lcdInk, 0.45f);
  BlendMask(tile, lit, 0, 0, t.lcdInk);
  BlendMask(tile, lit, 0, 0, Mix(t.lcdInk, {255, 255, 255}, 0.5f), 0.3f);
  return tile;
}

Image FaceDigit(int theme, int digit, Face face, int size) {
  const Theme& t = ThemeAt(theme);
  Image tile = DigitBlank(theme);
  TextStyle style;
  style.face = face;
  style.size = size;
  style.top = Mix(t.lcdInk, {255, 255, 255}, 0.55f);
  style.bottom = Scale(t.lcdInk, 0.85f);
  style.glow = 1;
  style.glowColour = t.lcdInk;
  style.glowOpacity = 0.35f;
  DrawTextInRect(tile, std::to_string(digit), style, {0, 0, kDigitW, kDigitH});
  return tile;
}

// The first theme builds its digits from bars, the others from lettering, but all start from
// DigitBlank and so share the number field's background.
Image Digit(int theme, int digit) {
  switch (theme) {
    case 1: return SegmentDigit(theme, digit);
    case 2: return FaceDigit(theme, digit, Face::SansBold, 17);
    default: return FaceDigit(theme, digit, Face::SerifBold, 17);
  }
}

void DrawBombBlock(Image& img, int x, int y, int theme) {
  const Theme& t = ThemeAt(theme);
  const Rgb stripe = theme == 1 ? Rgb{240, 200, 30} : theme == 2 ? Rgb{255, 120, 20} : Rgb{230, 190, 70};
  const Rgb under = theme == 3 ? Rgb{20, 50, 30} : Rgb{24, 20, 18};
  // The stripes fill the whole cell and the plate then covers all but a border three pixels wide.
  HazardStripes(img, {x, y, kCell, kCell}, 3, stripe, under);
  const Rect plate{x + 3, y + 3, kCell - 6, kCell - 6};
  FillGradient(img, plate, Scale(t.metal, 0.7f), Scale(t.metal, 0.35f));
  // Dark comes before light here, the reverse of the outer bevel below, so the plate looks sunk
  // into a raised block.
  Bevel(img, plate, 1, Scale(t.metal, 0.2f), Scale(t.metal, 1.3f));
  DrawBomb(img, x + 10.0f, y + 11.5f, 5.2f, {40, 40, 48}, t.accent, false);
  Bevel(img, {x, y, kCell, kCell}, 1, Mix(stripe, {255, 255, 255}, 0.5f), Scale(under, 0.5f));
}

}  // namespace

Image DigitBlank(int theme) {
  const Theme& t = ThemeAt(theme);
  Image tile(kDigitW, kDigitH);
  // One strip for each row, since LcdRow gives a colour that depends on the row alone.
  for (int y = 0; y < kDigitH; ++y) FillRect(tile, {0, y, kDigitW, 1}, LcdRow(t, y));
  // All seven bars at 8 percent, the faint unlit segments of a real display; SegmentDigit later
  // draws the lit ones over them.
  if (theme == 1) BlendMask(tile, SegmentsMask(0x7F), 0, 0, t.lcdInk, 0.08f);
  return tile;
}

Image MakeFont() {
  Image img(kFontW, kFontH);
  // The row follows the theme's font number, not the loop's order: digit 7 of the second theme,
  // font 1, lands at (113, 21).
  for (int theme = 1; theme <= kThemes; ++theme)
    for (int d = 0; d < 10; ++d) Paste(img, Digit(theme, d), 16 * d + 1, 20 * ThemeAt(theme).font + 1);
  return img;
}

Image MakeBlocks() {
  Image img(kBlocksW, kBlocksH);
  // Colours run down and variants across: colour 3 in variant 2 starts at (45, 67).
  for (int colour = 0; colour < kColours; ++colour)
    for (int variant = 0; variant < kVariants; ++variant)
      DrawBlockTile(img, kTilePitch * variant + 1, kTilePitch * colour + 1, PieceColour(colour), variant);
  // A bomb block looks the same in every variant, yet fills each variant's column. The second
  // theme's are in row 16, starting at y 353.
  for (int theme = 1; theme <= kThemes; ++theme)
    for (int k = 0; k < kVariants; ++k) DrawBombBlock(img, kTilePitch * k + 1, kTilePitch * (kBombRow + theme - 1) + 1, theme);
  return img;
}

Image MakeWeapons() {
  // Deliberately only as large as the three tiles need; pixel (1, 1) stays the see-through key.
  Image img(kWeaponsW, kWeaponsH, kKey);
  for (int theme = 1; theme <= kThemes; ++theme) {
    // The same pitch and one-pixel offset as the block sheet: the themes' bombs start at y 1, 23
    // and 45.
    const int y = kTilePitch * (theme - 1) + 1;
    DrawBomb(img, 1 + 10.0f, y + 11.5f, 7.6f, BombBody(theme), ThemeAt(theme).accent, true);
  }
  return img;
}

Image MakeCursor() {
  Image img(kCursorSize, kCursorSize, kKey);
  // The outline as x, y pairs, starting from the tip at the upper left.
  const std::vector<float> arrow = {1.5f, 1.2f, 1.5f, 14.5f, 4.8f, 11.4f, 7.4f, 16.2f,
                                    9.8f, 15.0f, 7.3f, 10.3f, 11.8f, 10.3f};
  const Mask body = PolygonMask(kCursorSize, kCursorSize, arrow);
  // Growing the body by a pixel gives room for a dark rim, which keeps the pale arrow visible on
  // light pictures.
  const Mask edge = Dilate(body, 1);
  for (int y = 0; y < kCursorSize; ++y)
    for (int x = 0; x < kCursorSize; ++x) {
      // The corner pixel keeps the key colour whatever the outline covers.
      if (x == 0 && y == 0) continue;
      // A pixel is either left as key or drawn opaque, with the cut at half coverage; the picture
      // has no half-transparent edge.
      if (edge.At(x, y) < 0.5f && body.At(x, y) < 0.5f) continue;
      // White near the tip, turning pale blue down the arrow: at (7, 14) the mix is 21 / 28, three
      // quarters of the way.
      const Rgb fill = Mix({255, 255, 255}, {170, 200, 235}, float(x + y) / 28.0f);
      // The body's coverage chooses between rim and fill, so 0 gives the dark rim, 1 the fill, and
      // values between soften the border.
      img.Set(x, y, Opaque(Mix({8, 8, 16}, fill, body.At(x, y))));
    }
  return img;
}

}  // namespace datagen
