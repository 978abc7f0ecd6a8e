// SPDX-License-Identifier: GPL-2.0-or-later
// A theme's small pictures: the action camera's noise and shutter, the next-piece tiles, game over.
#include <algorithm>
#include <cmath>

#include "images/art.h"
#include "images/generate.h"
#include "images/screen_words.h"
#include "images/themes.h"

namespace datagen {

namespace {

constexpr int kStaticW = 640, kStaticH = 360;
// The pitch leaves one unused column after each 127-pixel frame. Five pitches make the sheet's 640
// columns, and three frame heights its 360 rows: one row of noise and two of shutter.
constexpr int kFrameW = 127, kFrameH = 120, kFramePitch = 128;
constexpr int kNoiseFrames = 4, kOverlayFrames = 10;
// Index 7, the last, is the bomb; DrawShapeCells relies on that position.
constexpr int kNextTiles = 8;
constexpr int kGameOverW = 140, kGameOverH = 43;

// Rotation 0 of the seven shapes and the bomb piece, box rows top to bottom.
const char* const kShapes[kNextTiles][4] = {
    {"....", ".X..", ".X..", ".XX."}, {"....", "..X.", "..X.", ".XX."}, {"..X.", ".XX.", ".X..", "...."},
    {".X..", ".XX.", "..X.", "...."}, {"....", ".XX.", ".XX.", "...."}, {"....", "XXX.", ".X..", "...."},
    {".X..", ".X..", ".X..", ".X.."}, {"....", ".X..", "....", "...."},
};

void DrawNoise(Image& img, int x0, int frame, const Theme& t) {
  // Theme and frame both enter the seed, so the frames don't repeat one another's pattern.
  const int seed = t.number * 1000 + frame * 17;
  // The band is centred on rows 20, 47, 74 and 101, all within the 120-row frame.
  const int band = 20 + frame * 27;  // a brighter rolling band, in another place in each frame
  for (int y = 0; y < kFrameH; ++y) {
    const float scan = (y % 2) ? 0.78f : 1.0f;
    // The gain is 1.35 on the band's centre row and about 1.12 eight rows away.
    const float roll = 1.0f + 0.35f * std::exp(-float((y - band) * (y - band)) / 60.0f);
    for (int x = 0; x < kFrameW; ++x) {
      // This value is squared below, which pushes it down and leaves bright specks rare; the
      // streak shares one value across three pixels.
      const float fine = Hash(x, y, seed);
      const float streak = Hash(x / 3, y, seed + 7);
      const float v = std::clamp((0.12f + 0.6f * fine * fine + 0.18f * streak) * scan * roll, 0.0f, 1.0f);
      // The clamp above keeps v between 0 and 1, so the products fit a byte.
      const Rgb grey{uint8_t(v * 230), uint8_t(v * 230), uint8_t(v * 230)};
      img.Set(x0 + x, y, Opaque(Mix(grey, Scale(t.glow, v * 1.2f), 0.22f)));
    }
  }
}

// The shutter's plates cover the window except the opening, which grows with `open` (0 shut, 1 open).
bool Covered(int theme, int x, int y, float open) {
  // The centre is (63, 59.5). The extra 1 on the doors and the 88 of the iris make the last frame
  // fully open: the farthest column is 63 away, less than 64, and a corner about 86.7. At open = 0
  // each test is true everywhere.
  const float cx = (kFrameW - 1) / 2.0f, cy = (kFrameH - 1) / 2.0f;
  switch (theme) {
    case 1: return std::abs(x - cx) >= open * (cx + 1);                // doors sliding left and right
    case 2: return std::abs(y - cy) >= open * (cy + 1);                // doors sliding up and down
    default: return std::hypot(x - cx, y - cy) >= open * 88.0f;        // an iris
  }
}

void DrawShutter(Image& img, int x0, int y0, int n, const Theme& t) {
  // Frame 0 is shut and frame 9 fully open, hence the division by one less than the count.
  const float open = float(n) / float(kOverlayFrames - 1);
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x) {
      // Skipped pixels keep the key colour that MakeStatic filled in, which forms the opening.
      if (!Covered(t.number, x, y, open)) continue;
      // A covered pixel is an edge if the opening lies within 2 pixels along either axis. Covered
      // works on plain geometry, so probes past the frame's border are fine.
      const bool edge = !Covered(t.number, x - 2, y, open) || !Covered(t.number, x + 2, y, open) ||
                        !Covered(t.number, x, y - 2, open) || !Covered(t.number, x, y + 2, open);
      Rgb c = Scale(t.metal, 0.75f + 0.25f * Fractal(x * 0.05f, y * 0.6f, 2, t.number));
      // The stripes stay in an 8-pixel border, columns 0 to 7 and 119 to 126. The edge colour is
      // applied after them and wins where both meet.
      if (((x + y) / 6) % 2 == 0 && (x < 8 || x > kFrameW - 9 || y < 8 || y > kFrameH - 9))
        c = Mix(c, t.accent, 0.55f);
      if (edge) c = Mix(t.accent, {255, 255, 255}, 0.3f);
      img.Set(x0 + x, y0 + y, Opaque(c));
    }
}

void DrawShapeCells(Image& img, Rect tile, int piece, const Theme& t) {
  constexpr int kMini = 11;
  // The bounds start inside out, so the first 'X' sets all four. Each shape needs at least one.
  int minC = 4, maxC = -1, minR = 4, maxR = -1;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (kShapes[piece][r][c] == 'X') {
        minC = std::min(minC, c), maxC = std::max(maxC, c), minR = std::min(minR, r), maxR = std::max(maxR, r);
      }
  // Centring uses the occupied cells, not the 4 x 4 box: a shape 3 cells wide and 2 high is placed
  // as 33 x 22 pixels.
  const int ox = tile.x + (tile.w - (maxC - minC + 1) * kMini) / 2;
  const int oy = tile.y + (tile.h - (maxR - minR + 1) * kMini) / 2;
  for (int r = minR; r <= maxR; ++r)
    for (int c = minC; c <= maxC; ++c)
      if (kShapes[piece][r][c] == 'X') {
        const int x = ox + (c - minC) * kMini, y = oy + (r - minR) * kMini;
        // The bomb's diameter of 18 spills past its 11-pixel cell. It isn't keyed because the tile
        // beneath is already opaque, so soft edges blend with real colours.
        if (piece == kNextTiles - 1)
          DrawBomb(img, x + 5.5f, y + 6.0f, 9.0f, BombBody(t.number), t.accent, false);
        else
          DrawBlockTile(img, x, y, Mix(t.accent, t.metal, 0.35f), 0, kMini);
      }
}

}  // namespace

Image MakeStatic(int theme) {
  const Theme& t = ThemeAt(theme);
  Image img(kStaticW, kStaticH, kKey);
  for (int f = 0; f < kNoiseFrames; ++f) DrawNoise(img, kFramePitch * f, f, t);
  // Shutter frames fill the second and third rows, five to a row: n = 7 lands at x = 256, y = 240.
  for (int n = 0; n < kOverlayFrames; ++n)
    DrawShutter(img, kFramePitch * (n % 5), kFrameH * (1 + n / 5), n, t);
  // This has to follow the drawing, because noise frame 0 paints the same pixel.
  img.Set(0, 0, kKey);  // the key of every copy from this picture
  return img;
}

Image MakeNextPieces(int theme) {
  const Theme& t = ThemeAt(theme);
  Image img(4 * kNextW, 2 * kNextH, kKey);
  for (int n = 0; n < kNextTiles; ++n) {
    // Tiles run four to a row, so n = 6 is the third tile of the second row.
    const Rect tile{kNextW * (n % 4), kNextH * (n / 4), kNextW, kNextH};
    // Opaque all over but the corners, so each tile wholly covers the one before it.
    FillGradient(img, tile, Scale(t.deep, 1.8f), Scale(t.deep, 0.8f));
    Bevel(img, tile, 1, Scale(t.deep, 0.5f), Scale(t.metal, 0.6f), false);
    DrawShapeCells(img, tile, n, t);
    // The corners are cleared last, since the gradient and bevel both cover them.
    for (int x : {tile.x, tile.Right() - 1})
      for (int y : {tile.y, tile.Bottom() - 1}) img.Set(x, y, kKey);
  }
  return img;
}

Image MakeGameOver(int theme) {
  const Theme& t = ThemeAt(theme);
  Image img(kGameOverW, kGameOverH, kKey);
  // The plate is 136 x 39, leaving a 2-pixel margin that starts as the key colour.
  const Rect plate{2, 2, kGameOverW - 4, kGameOverH - 4};
  MetalPanel(img, plate, Scale(t.metal, 0.8f), theme * 31, false);
  Bevel(img, plate.Inset(3), 1, Scale(t.metal, 0.4f), Scale(t.metal, 1.4f));
  FillGradient(img, plate.Inset(4), Scale(t.deep, 1.5f), t.deep);
  TextStyle style;
  style.face = theme == 3 ? Face::SerifBold : Face::SansBold;
  style.size = 17;
  style.top = Mix(t.accent, {255, 255, 255}, 0.6f);
  style.bottom = t.accent;
  style.glow = 2;
  style.glowColour = t.accent;
  style.glowOpacity = 0.5f;
  style.shadow = 1;
  // The text is centred on the whole plate, and goes last so that its glow falls on the finished
  // inner gradient.
  DrawTextInRect(img, words::kGameOver, style, plate);
  return img;
}

}  // namespace datagen
