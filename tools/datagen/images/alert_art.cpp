// The alert before a game: the console screen behind it, the warning panel lit and unlit, and the
// overlay laid over both as the game begins.
#include <algorithm>
#include <cmath>

#include "images/art.h"
#include "images/generate.h"
#include "images/themes.h"

namespace datagen {

namespace {

constexpr int kPanelW = 225, kPanelH = 332;
constexpr Rect kScope{300, 60, 300, 300};

void ConsoleGrid(Image& img) {
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      Rgb c = Mix({26, 6, 8}, {6, 2, 4}, float(y) / kScreenH);
      if (x % 20 == 0 || y % 20 == 0) c = Mix(c, {120, 30, 30}, 0.35f);
      if (y % 2) c = Scale(c, 0.85f);
      img.Set(x, y, Opaque(c));
    }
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
  const float blips[][2] = {{-60, -80}, {40, -50}, {90, 30}, {-30, 70}, {10, -110}};
  for (const auto& b : blips) {
    const Mask dot = DiscMask(16, 16, 8, 8, 4.0f);
    BlendMask(img, Blur(Dilate(dot, 2), 2), int(cx + b[0]) - 8, int(cy + b[1]) - 8, {255, 60, 40}, 0.7f);
    BlendMask(img, dot, int(cx + b[0]) - 8, int(cy + b[1]) - 8, {255, 200, 160});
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
  const Rect panel{x0, 0, kPanelW, kPanelH};
  FillGradient(img, panel, Scale({150, 20, 20}, power), Scale({60, 6, 6}, power));
  const Rgb yellow = Scale({250, 200, 30}, lit ? 1.0f : 0.45f);
  HazardStripes(img, {x0, 0, kPanelW, 22}, 12, yellow, {20, 16, 10});
  HazardStripes(img, {x0, kPanelH - 22, kPanelW, 22}, 12, yellow, {20, 16, 10});
  Bevel(img, panel, 3, {255, 160, 150}, {30, 4, 4});
  Outline(img, panel, {0, 0, 0});
  const int cx = x0 + kPanelW / 2;
  if (lit) BlendMask(img, Blur(DiscMask(kPanelW, 200, kPanelW / 2.0f, 100, 70), 12), x0, 30, {255, 120, 60}, 0.5f);
  WarningTriangle(img, cx, 118, 62, Scale({255, 210, 40}, power), Scale({40, 10, 6}, lit ? 1.0f : 0.7f));
  TextStyle big = ConsoleText(30, Scale({255, 240, 200}, power));
  big.face = Face::SansBold;
  if (!lit) big.glow = 0;
  DrawTextInRect(img, "WARNING", big, {x0, 200, kPanelW, 40});
  TextStyle sub = ConsoleText(22, Scale({255, 220, 120}, power));
  if (!lit) sub.glow = 0;
  DrawTextInRect(img, "INCOMING", sub, {x0, 246, kPanelW, 30});
  // Two lamps in the corners, on in the lit frame.
  for (int side : {0, 1}) {
    const float lx = side ? kPanelW - 22.0f : 22.0f;
    BlendMask(img, DiscMask(kPanelW, 60, lx, 40, 9), x0, 0, {20, 6, 6});
    BlendMask(img, DiscMask(kPanelW, 60, lx, 40, 7), x0, 0, lit ? Rgb{255, 90, 60} : Rgb{70, 20, 16});
    if (lit) BlendMask(img, Blur(DiscMask(kPanelW, 60, lx, 40, 10), 4), x0, 0, {255, 160, 120}, 0.5f);
  }
}

}  // namespace

Image MakeAlertScreen() {
  Image img(kScreenW, kScreenH);
  ConsoleGrid(img);
  Scope(img);
  const TextStyle green = ConsoleText(14, {90, 255, 120});
  const TextStyle red = ConsoleText(14, {255, 90, 70});
  DrawText(img, "DEFENCE GRID ONLINE", green, 300, 24);
  DrawText(img, "SECTOR SCAN ......... COMPLETE", green, 252, 380);
  DrawText(img, "OBJECTS DETECTED .... 5", red, 252, 402);
  DrawText(img, "IMPACT IN ........... SECONDS", red, 252, 424);
  DrawText(img, "ALL HANDS TO THE WELL", ConsoleText(16, {255, 200, 80}), 252, 450);
  TextStyle small = ConsoleText(11, {200, 70, 60});
  for (int i = 0; i < 6; ++i) DrawText(img, "> TRACK " + std::to_string(100 + 17 * i) + "  VECTOR LOCKED", small, 18, 350 + 19 * i);
  return img;
}

Image MakeAlertFrames() {
  Image img(2 * kPanelW, kPanelH);
  AlertPanel(img, 0, true);
  AlertPanel(img, kPanelW, false);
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
  DrawLogo(img, "GET READY!", Face::SansBold, 44, kScreenW / 2, band.y + 16, {90, 150, 255});
  for (int t = 0; t < 3; ++t) Outline(img, {4 + t, 4 + t, kScreenW - 8 - 2 * t, kScreenH - 8 - 2 * t}, t == 1 ? Rgb{250, 200, 30} : Rgb{20, 16, 10});
  img.Set(0, 0, kKey);
  return img;
}

}  // namespace datagen
