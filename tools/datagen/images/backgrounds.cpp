// SPDX-License-Identifier: GPL-2.0-or-later
// The themes' backgrounds: a nebula over a grid, a lava-lit cavern, a misty jungle; a dim well.
#include <algorithm>
#include <cmath>

#include "images/art.h"
#include "images/generate.h"
#include "images/themes.h"

namespace datagen {

namespace {

Rgb Nebula(int x, int y) {
  const float v = float(y) / kScreenH;
  Rgb c = Mix({6, 8, 30}, {24, 10, 44}, v);
  const float cloud = Fractal(x * 0.006f, y * 0.008f, 5, 11);
  const float wisps = Fractal(x * 0.012f + 40, y * 0.01f, 4, 12);
  c = Mix(c, {60, 90, 200}, std::clamp((cloud - 0.45f) * 2.2f, 0.0f, 1.0f) * 0.8f);
  c = Mix(c, {170, 60, 150}, std::clamp((wisps - 0.55f) * 2.5f, 0.0f, 1.0f) * 0.55f);
  const float star = Hash(x, y, 5);
  if (star > 0.9975f) c = Mix(c, {255, 255, 255}, 0.5f + (star - 0.9975f) * 200.0f);
  else if (star > 0.993f) c = Mix(c, {200, 210, 255}, 0.35f);
  // A glowing horizon with a floor grid running to it.
  constexpr int kHorizon = 360;
  if (y >= kHorizon) {
    const float depth = float(y - kHorizon + 4) / float(kScreenH - kHorizon);
    c = Mix(Rgb{10, 14, 40}, Rgb{4, 6, 20}, depth);
    const float z = 30.0f / depth;
    const float gx = (x - kScreenW / 2) / (depth * 24.0f);
    const float lineZ = std::abs(z - std::round(z / 8.0f) * 8.0f);
    const float lineX = std::abs(gx - std::round(gx));
    const float grid = std::max(std::clamp(1.0f - lineZ * depth * 1.5f, 0.0f, 1.0f),
                                std::clamp(1.0f - lineX * 14.0f * depth, 0.0f, 1.0f));
    c = Mix(c, {70, 160, 255}, grid * (0.25f + 0.6f * depth));
  }
  const float glow = std::exp(-std::abs(float(y - kHorizon)) / 14.0f);
  return Mix(c, {120, 170, 255}, glow * 0.6f);
}

Rgb Cavern(int x, int y) {
  const float rock = Fractal(x * 0.01f, y * 0.012f, 5, 21);
  const float ridge = 1.0f - std::abs(Fractal(x * 0.008f + 7, y * 0.006f, 4, 22) - 0.5f) * 2.0f;
  const float heat = float(y) / kScreenH;
  Rgb c = Mix({18, 8, 6}, {60, 26, 16}, rock);
  c = Scale(c, 0.7f + 0.6f * heat);
  const float crack = std::clamp((ridge - 0.92f) * 14.0f, 0.0f, 1.0f);
  c = Mix(c, Mix({255, 80, 10}, {255, 220, 90}, crack * crack), crack * (0.4f + 0.6f * heat));
  // A glow rising from a lava lake below the screen, and drifting embers.
  c = Mix(c, {255, 90, 20}, std::pow(heat, 3.0f) * 0.45f);
  const float ember = Hash(x / 2, y / 2, 23);
  if (ember > 0.9985f) c = Mix(c, {255, 200, 80}, 0.8f);
  return c;
}

// How much of a pixel lies inside a shape, from the shape's margin at the pixel's centre (positive
// inside) and how fast the margin changes across one pixel: an edge one pixel wide instead of a step.
float Coverage(float margin, float perPixel) {
  return std::clamp(0.5f + margin / std::max(perPixel, 1e-3f), 0.0f, 1.0f);
}

// A tree's crown: a lumpy ellipse round (tx, 40); positive inside.
float CrownMargin(float tx, float x, float y, int tree) {
  const float crown = Fractal(x * 0.03f, y * 0.03f, 4, 60 + tree);
  const float dx = (x - tx) / 80.0f, dy = (y - 40.0f) / 70.0f;
  return 0.6f + (crown - 0.5f) * 1.4f - (dx * dx + dy * dy);
}

Rgb Jungle(int x, int y) {
  const float v = float(y) / kScreenH;
  Rgb c = Mix({200, 230, 170}, {40, 90, 60}, std::min(1.0f, v * 1.4f));
  // Five ranges of hills, each darker and nearer than the one behind it, mist between them.
  for (int layer = 0; layer < 5; ++layer) {
    const float base = 150.0f + layer * 70.0f;
    const float top = base - 60.0f * Fractal(x * (0.004f + 0.002f * layer), layer * 3.0f, 4, 31 + layer);
    const float cover = Coverage(y - top, 1.0f);
    if (cover <= 0.0f) continue;
    const float near = float(layer) / 4.0f;
    const Rgb hill = Mix({110, 160, 120}, {10, 40, 20}, near);
    const float leaves = Fractal(x * 0.05f, y * 0.05f, 3, 40 + layer);
    const float mist = std::clamp(1.0f - (y - top) / 90.0f, 0.0f, 1.0f) * (1.0f - near * 0.6f);
    c = Mix(c, Mix(Scale(hill, 0.8f + 0.4f * leaves), {190, 220, 180}, mist * 0.35f), cover);
  }
  // Tall trees in front: trunks with a leafy crown, and hanging vines between them.
  constexpr int kTrees = 7;
  constexpr float kNearEdge = 0.3f;  // past this margin a crown's edge is more than a pixel away
  for (int i = 0; i < kTrees; ++i) {
    const float tx = 40.0f + i * 95.0f + 30.0f * Hash(i, 0, 35);
    const float width = 7.0f + 6.0f * Hash(i, 1, 35);
    const float sway = 6.0f * std::sin(y * 0.01f + i);
    const float trunk = Coverage(width - std::abs(x - tx - sway), 1.0f);
    if (trunk > 0.0f) {
      const float side = std::clamp((x - tx - sway) / width, -1.0f, 1.0f);
      const float bark = Fractal(x * 0.3f, y * 0.02f, 2, 50 + i);
      c = Mix(c, Scale(Mix({60, 50, 30}, {20, 16, 10}, (side + 1) / 2), 0.7f + 0.5f * bark), trunk);
    }
    const float margin = CrownMargin(tx, float(x), float(y), i);
    if (margin < -kNearEdge) continue;
    float leaf = 1.0f;
    if (margin < kNearEdge) {
      const float across = std::hypot(CrownMargin(tx, x + 0.5f, float(y), i) - CrownMargin(tx, x - 0.5f, float(y), i),
                                      CrownMargin(tx, float(x), y + 0.5f, i) - CrownMargin(tx, float(x), y - 0.5f, i));
      leaf = Coverage(margin, across);
    }
    const float crown = Fractal(x * 0.03f, y * 0.03f, 4, 60 + i);
    c = Mix(c, Scale(Mix({30, 80, 30}, {70, 130, 50}, crown), 0.6f + 0.5f * crown), leaf);
  }
  const float phase = x * 0.11f + 3.0f * Fractal(x * 0.01f, y * 0.004f, 2, 70);
  const float vine = Coverage(0.05f - std::abs(std::sin(phase)), 0.11f * std::abs(std::cos(phase)));
  if (vine > 0.0f && y < 120 + 160 * Hash(x / 30, 0, 71)) c = Mix(c, {30, 70, 30}, 0.8f * vine);
  // Shafts of sunlight from the upper left.
  const float ray = std::sin((x + y * 0.6f) * 0.035f) * 0.5f + 0.5f;
  return Mix(c, {255, 250, 200}, std::pow(ray, 8.0f) * 0.25f * (1.0f - v));
}

Rgb Scenery(int theme, int x, int y) {
  switch (theme) {
    case 1: return Nebula(x, y);
    case 2: return Cavern(x, y);
    default: return Jungle(x, y);
  }
}

// The well behind the playfield: the scenery dimmed, with faint lines between the cells.
void DimWell(Image& img, const Theme& t) {
  const Rect f = FieldRect(t.layout);
  for (int y = f.y; y < f.Bottom(); ++y)
    for (int x = f.x; x < f.Right(); ++x) {
      const int cx = (x - f.x) % kCell, cy = (y - f.y) % kCell;
      Rgb c = Mix(Scale(img.At(x, y), 0.3f), t.deep, 0.65f);
      if (cx == 0 || cy == 0) c = Mix(c, t.accent, 0.08f);
      const float fade = float(y - f.y) / float(f.h);
      img.Set(x, y, Opaque(Mix(c, Scale(t.glow, 0.25f), fade * 0.25f)));
    }
}

}  // namespace

Image MakeBackground(int theme) {
  const Theme& t = ThemeAt(theme);
  Image img(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) img.Set(x, y, Opaque(Scenery(theme, x, y)));
  for (const Rect& r : PanelRects(theme)) DropShadow(img, r, 7, 0.55f);
  DropShadow(img, WellRim(theme), 7, 0.55f);
  DimWell(img, t);
  return img;
}

}  // namespace datagen
