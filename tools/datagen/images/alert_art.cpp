// SPDX-License-Identifier: GPL-2.0-or-later
// The alert before a game: the console screen behind it, the warning panel lit and unlit, and the
// overlay laid over both as the game begins.
#include <algorithm>
#include <cmath>

#include "images/art.h"
#include "images/generate.h"
#include "images/screen_words.h"
#include "images/themes.h"

namespace datagen {

namespace {

// Each frame of the alert is copied to the screen's corner; the panel stands inside it with a margin.
constexpr int kFrameW = 225, kFrameH = 332;
constexpr int kPanelMargin = 12;
constexpr int kPanelW = kFrameW - 2 * kPanelMargin, kPanelH = kFrameH - 2 * kPanelMargin;
constexpr Rect kScope{300, 60, 300, 300};

// The console's ground at a screen pixel: a dim grid over scan lines. The alert panel's margin
// repeats it, so the panel copied over the screen sits on the same ground.
Rgb ConsoleGround(int x, int y) {
  Rgb c = Mix({26, 6, 8}, {6, 2, 4}, float(y) / kScreenH);
  if (x % 20 == 0 || y % 20 == 0) c = Mix(c, {120, 30, 30}, 0.35f);
  if (y % 2) c = Scale(c, 0.85f);
  return Opaque(c);
}

void ConsoleGrid(Image& img, int x0, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.Set(x0 + x, y, ConsoleGround(x, y));
}

// A round radar scope with its sweep and the blips of what is coming.
void Scope(Image& img) {
  const float cx = kScope.x + kScope.w / 2.0f, cy = kScope.y + kScope.h / 2.0f, r = kScope.w / 2.0f - 4;
  for (int y = kScope.y; y < kScope.Bottom(); ++y)
    for (int x = kScope.x; x < kScope.Right(); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy);
      if (d > r + 4) continue;
      Rgb c = img.At(x, y);
      if (d > r) {
        c = Mix({90, 90, 100}, {30, 30, 36}, (dy + r) / (2 * r));
      } else {
        c = Mix({6, 26, 10}, {2, 10, 4}, d / r);
        const float ring = std::abs(std::fmod(d, r / 4.0f));
        if (ring < 1.0f || std::abs(dx) < 0.5f || std::abs(dy) < 0.5f) c = Mix(c, {60, 200, 90}, 0.4f);
        float a = std::atan2(dy, dx) - 0.6f;  // behind the sweep line, the trail fades
        while (a < 0) a += 6.2832f;
        c = Mix(c, {80, 255, 120}, std::pow(1.0f - a / 6.2832f, 14.0f) * 0.7f);
      }
      img.Set(x, y, Opaque(c));
    }
  for (const words::Track& track : words::kTracks) {
    const Mask dot = DiscMask(16, 16, 8, 8, 4.0f);
    const int bx = int(cx) + track.dx - 8, by = int(cy) + track.dy - 8;
    BlendMask(img, Blur(Dilate(dot, 2), 2), bx, by, {255, 60, 40}, 0.7f);
    BlendMask(img, dot, bx, by, {255, 200, 160});
  }
}

TextStyle ConsoleText(int size, Rgb ink) {
  TextStyle s;
  s.face = Face::MonoBold;
  s.size = size;
  s.top = Mix(ink, {255, 255, 255}, 0.4f);
  s.bottom = ink;
  s.glow = 2;
  s.glowColour = ink;
  s.glowOpacity = 0.35f;
  return s;
}

void WarningTriangle(Image& img, float cx, float cy, float size, Rgb fill, Rgb ink) {
  const int w = int(size * 2 + 8), h = int(size * 2 + 8);
  const int ox = int(cx - w / 2), oy = int(cy - h / 2);
  const float hx = w / 2.0f, hy = h / 2.0f;
  const std::vector<float> outer = {hx, hy - size, hx + size, hy + size * 0.8f, hx - size, hy + size * 0.8f};
  const Mask tri = PolygonMask(w, h, outer);
  BlendMask(img, Dilate(tri, 3), ox, oy, {20, 10, 10});
  BlendMaskGradient(img, tri, ox, oy, Mix(fill, {255, 255, 255}, 0.4f), Scale(fill, 0.8f));
  TextStyle bang;
  bang.size = int(size * 1.05f);
  bang.top = bang.bottom = ink;
  DrawTextInRect(img, "!", bang, {int(cx) - 20, int(cy - size * 0.15f), 40, int(size)});
}

void AlertPanel(Image& img, int x0, bool lit) {
  const float power = lit ? 1.0f : 0.38f;
  ConsoleGrid(img, x0, kFrameW, kFrameH);
  const Rect panel{x0 + kPanelMargin, kPanelMargin, kPanelW, kPanelH};
  FillGradient(img, panel, Scale({150, 20, 20}, power), Scale({60, 6, 6}, power));
  const Rgb yellow = Scale({250, 200, 30}, lit ? 1.0f : 0.45f);
  HazardStripes(img, {panel.x, panel.y, kPanelW, 22}, 12, yellow, {20, 16, 10});
  HazardStripes(img, {panel.x, panel.Bottom() - 22, kPanelW, 22}, 12, yellow, {20, 16, 10});
  Bevel(img, panel, 3, {255, 160, 150}, {30, 4, 4});
  Outline(img, panel, {0, 0, 0});
  const int cx = panel.x + kPanelW / 2;
  if (lit) BlendMask(img, Blur(DiscMask(kPanelW, 200, kPanelW / 2.0f, 100, 70), 12), panel.x, panel.y + 22, {255, 120, 60}, 0.5f);
  WarningTriangle(img, cx, panel.y + 110, 62, Scale({255, 210, 40}, power), Scale({40, 10, 6}, lit ? 1.0f : 0.7f));
  TextStyle big = ConsoleText(30, Scale({255, 240, 200}, power));
  big.face = Face::SansBold;
  if (!lit) big.glow = 0;
  DrawTextInRect(img, words::kAlertWarning, big, {panel.x, panel.y + 190, kPanelW, 40});
  TextStyle sub = ConsoleText(22, Scale({255, 220, 120}, power));
  if (!lit) sub.glow = 0;
  DrawTextInRect(img, words::kAlertIncoming, sub, {panel.x, panel.y + 234, kPanelW, 30});
  // Two lamps in the corners, on in the lit frame.
  for (int side : {0, 1}) {
    const float lx = side ? kPanelW - 22.0f : 22.0f;
    BlendMask(img, DiscMask(kPanelW, 60, lx, 40, 9), panel.x, panel.y, {20, 6, 6});
    BlendMask(img, DiscMask(kPanelW, 60, lx, 40, 7), panel.x, panel.y, lit ? Rgb{255, 90, 60} : Rgb{70, 20, 16});
    if (lit) BlendMask(img, Blur(DiscMask(kPanelW, 60, lx, 40, 10), 4), panel.x, panel.y, {255, 160, 120}, 0.5f);
  }
}

}  // namespace

Image MakeAlertScreen() {
  Image img(kScreenW, kScreenH);
  ConsoleGrid(img, 0, kScreenW, kScreenH);
  Scope(img);
  const TextStyle green = ConsoleText(14, {90, 255, 120});
  const TextStyle red = ConsoleText(14, {255, 90, 70});
  DrawText(img, words::kAlertHeader, green, 300, 24);
  // The scan's result in green, the threat in red.
  int y = 380;
  for (const char* line : words::kAlertReport) {
    DrawText(img, line, line == words::kAlertReport[0] ? green : red, 252, y);
    y += 22;
  }
  DrawText(img, words::kAlertCall, ConsoleText(16, {255, 200, 80}), 252, 450);
  const TextStyle small = ConsoleText(11, {200, 70, 60});
  y = 356;
  for (const words::Track& track : words::kTracks) {
    DrawText(img, track.line, small, 18, y);
    y += 20;
  }
  return img;
}

Image MakeAlertFrames() {
  Image img(2 * kFrameW, kFrameH);
  AlertPanel(img, 0, true);
  AlertPanel(img, kFrameW, false);
  return img;
}

Image MakeAlertOverlay() {
  Image img(kScreenW, kScreenH, kKey);
  // A band across the screen and a thin border; everything else lets the alert show through.
  const Rect band{0, 196, kScreenW, 88};
  FillGradient(img, band, {30, 36, 60}, {8, 10, 22});
  Bevel(img, band, 2, {140, 160, 220}, {4, 4, 10});
  HazardStripes(img, {0, band.y + 4, kScreenW, 6}, 10, {250, 200, 30}, {20, 16, 10});
  HazardStripes(img, {0, band.Bottom() - 10, kScreenW, 6}, 10, {250, 200, 30}, {20, 16, 10});
  DrawLogo(img, words::kGetReady, Face::SansBold, 44, kScreenW / 2, band.y + 16, {90, 150, 255});
  for (int t = 0; t < 3; ++t) Outline(img, {4 + t, 4 + t, kScreenW - 8 - 2 * t, kScreenH - 8 - 2 * t}, t == 1 ? Rgb{250, 200, 30} : Rgb{20, 16, 10});
  img.Set(0, 0, kKey);
  return img;
}

}  // namespace datagen
