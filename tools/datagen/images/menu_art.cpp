// SPDX-License-Identifier: GPL-2.0-or-later
// The title screen with its calm menu area, and the strip of menu items and style values.
#include <algorithm>
#include <cmath>
#include <string>

#include "images/art.h"
#include "images/generate.h"
#include "images/screen_words.h"
#include "images/themes.h"

namespace datagen {

namespace {

// Two columns of 263 make the 526 pixels of width, and six rows of 35 the 210 of height: five menu
// items, then the style values at y = 175.
constexpr int kStripW = 526, kStripH = 210;
constexpr int kColumn = 263;  // the highlighted look's column
constexpr int kItemH = 35;
constexpr int kRedrawnW = 136;
constexpr int kValueW = 85, kValueY = 175;
// Five items end at 5 * 35 = 175, just where the style values begin. A sixth would land on that
// row unless kValueY and kStripH grew with it.
constexpr int kItemCount = sizeof(words::kMenuItems) / sizeof(words::kMenuItems[0]);

// Where the menu items lie on the screen, with a margin for the panel behind them.
constexpr Rect kMenuPanel{232, 208, 304, 248};
// The options hint's middle, in the footer's right corner clear of the menu hint.
constexpr int kOptionsHintX = 586;

// Distance is measured from (320, 150) in units of 420 pixels, and the factor 1.3 brings the
// darkest tone about 323 pixels out. Haze tints only where the noise exceeds 0.5, by 40 percent at
// most; stars go on last so that haze doesn't dim them.
Rgb TitleSky(int x, int y) {
  const float dx = (x - 320) / 420.0f, dy = (y - 150) / 420.0f;
  const float r = std::sqrt(dx * dx + dy * dy);
  Rgb c = Mix({40, 46, 120}, {4, 4, 18}, std::min(1.0f, r * 1.3f));
  const float haze = Fractal(x * 0.006f, y * 0.006f, 5, 3);
  c = Mix(c, {120, 60, 160}, std::clamp((haze - 0.5f) * 2.0f, 0.0f, 1.0f) * 0.4f);
  const float star = Hash(x, y, 9);
  if (star > 0.997f) c = Mix(c, {255, 255, 255}, 0.7f);
  return c;
}

// Blocks tumbling down both sides of the screen, smaller and dimmer the further away they are.
void FallingBlocks(Image& img) {
  for (int i = 0; i < 90; ++i) {
    const float depth = Hash(i, 1, 77);
    // Depth sets both size and opacity: 0.5 gives 8 + 11 = 19 pixels blended at 0.6.
    const int size = 8 + int(depth * 22);
    const bool left = i % 2 == 0;
    // Even blocks start in the left 200 columns and odd ones from 548 on. With a size of at most
    // 30 they stay clear of the menu panel, which spans x 232 to 536.
    const int x = left ? int(Hash(i, 2, 77) * 200) : 548 + int(Hash(i, 2, 77) * 90);
    const int y = int(Hash(i, 3, 77) * 470) - 10;
    const bool behindLogo = x + size > 70 && x < 570 && y + size > 28 && y < 196;
    const bool overFooter = x + size > 150 && x < 490 && y + size > 452;
    const bool overHint = x + size > kOptionsHintX - 50 && y + size > 452;
    // A block that would touch lettering is dropped, not moved, so fewer than 90 may appear. For
    // example, size 20 at (60, 30) reaches x = 80 and y = 50, inside the logo's area.
    if (behindLogo || overFooter || overHint) continue;
    Image block(size, size);
    DrawBlockTile(block, 0, 0, PieceColour(i % kColours), i % kVariants, size);
    for (int by = 0; by < size; ++by)
      for (int bx = 0; bx < size; ++bx)
        img.Blend(x + bx, y + by, block.At(bx, by), 0.3f + 0.6f * depth);
  }
}

void MenuPanel(Image& img) {
  // The panel darkens and tints what is already in the image, so sky and blocks must be drawn
  // first; the 0.6 mix lets 40 percent of the shaded picture show through.
  Shade(img, kMenuPanel, 0.35f);
  for (int y = kMenuPanel.y; y < kMenuPanel.Bottom(); ++y)
    for (int x = kMenuPanel.x; x < kMenuPanel.Right(); ++x)
      img.Set(x, y, Opaque(Mix(img.At(x, y), {10, 14, 40}, 0.6f)));
  Bevel(img, kMenuPanel, 2, {150, 170, 220}, {20, 24, 50}, true);
  Outline(img, kMenuPanel.Inset(-1), {6, 6, 16});
}

void Button(Image& img, int x, int y, const char* text, bool lit) {
  // Both looks share this plate, one pixel in from the cell on each side, so the text keeps its
  // place when an item lights up. The item at (0, 0) gets a plate of 134 x 33 at (1, 1).
  const Rect plate{x + 1, y + 1, kRedrawnW - 2, kItemH - 2};
  if (lit) {
    FillGradient(img, plate, {90, 200, 255}, {20, 80, 170});
    Bevel(img, plate, 2, {220, 245, 255}, {10, 40, 100});
  } else {
    FillGradient(img, plate, {70, 78, 100}, {30, 34, 50});
    Bevel(img, plate, 2, {150, 160, 190}, {12, 14, 24});
  }
  Outline(img, plate, {4, 4, 10});
  TextStyle s;
  s.size = 14;
  s.top = lit ? Rgb{255, 255, 255} : Rgb{220, 226, 240};
  s.bottom = lit ? Rgb{220, 250, 255} : Rgb{150, 160, 185};
  s.shadow = 1;
  s.shadowOpacity = 0.8f;
  if (lit) {
    s.glow = 2;
    s.glowColour = {255, 255, 255};
    s.glowOpacity = 0.35f;
  }
  DrawTextInRect(img, text, s, plate);
}

void StyleValue(Image& img, int x, const char* text) {
  const Rect plate{x + 1, kValueY + 1, kValueW - 2, kItemH - 2};
  FillGradient(img, plate, {10, 30, 44}, {2, 12, 20});
  // Dark edge colour first and light second, the reverse of the buttons, which makes the value
  // look sunken.
  Bevel(img, plate, 2, {20, 30, 40}, {130, 150, 180}, false);
  Outline(img, plate, {4, 4, 10});
  TextStyle s;
  s.face = Face::SansCondensedBold;
  s.size = 13;
  s.top = {190, 250, 255};
  s.bottom = {90, 210, 255};
  s.glow = 2;
  s.glowColour = {90, 210, 255};
  s.glowOpacity = 0.4f;
  DrawTextInRect(img, text, s, plate);
}

}  // namespace

Image MakeTitle() {
  Image img(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) img.Set(x, y, Opaque(TitleSky(x, y)));
  // Blocks go over the finished sky, but under the logo, the panel and the words.
  FallingBlocks(img);
  DrawLogo(img, words::kGameName, Face::SansBold, 104, kScreenW / 2, 36, {90, 150, 255});
  TextStyle sub;
  sub.size = 15;
  sub.top = {230, 236, 255};
  sub.bottom = {150, 170, 230};
  sub.shadow = 2;
  DrawTextCentred(img, words::kTagLine, sub, kScreenW / 2, 168);
  MenuPanel(img);
  TextStyle foot;
  foot.face = Face::Sans;
  foot.size = 11;
  foot.top = foot.bottom = {150, 160, 200};
  foot.shadow = 1;
  DrawTextCentred(img, words::kMenuHint, foot, kScreenW / 2, 462);
  // Only the colour changes for the second hint; face, size and shadow carry over from the first.
  foot.top = foot.bottom = {190, 200, 240};
  DrawTextCentred(img, words::kOptionsHint, foot, kOptionsHintX, 462);
  return img;
}

Image MakeMenuStrip() {
  // Starting from the key colour leaves everything outside the plates see-through, including the
  // rest of each column beside the 136-pixel buttons.
  Image img(kStripW, kStripH, kKey);
  for (int i = 0; i < kItemCount; ++i) {
    Button(img, 0, kItemH * i, words::kMenuItems[i], false);
    Button(img, kColumn, kItemH * i, words::kMenuItems[i], true);
  }
  StyleValue(img, 0, words::kStyleSmooth);
  StyleValue(img, kColumn, words::kStyleClassic);
  // Must follow the drawing, so that nothing covers this pixel again. It belongs to no plate: the
  // highlighted ones begin at x = 264.
  img.Set(kColumn, 0, kKey);  // every copy from the strip takes its key here
  return img;
}

}  // namespace datagen
