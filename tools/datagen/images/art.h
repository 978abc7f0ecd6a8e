// SPDX-License-Identifier: GPL-2.0-or-later
// Shared pieces of the game's look: styled lettering, metal panels, lit blocks and the bomb.
#pragma once
#include <string>

#include "common/image.h"
#include "common/text.h"

namespace datagen {

// How a line of lettering is dressed: a face ramp, an outline, a drop shadow and a glow.
struct TextStyle {
  Face face = Face::SansBold;
  int size = 16;
  Rgb top{255, 255, 255};
  Rgb bottom{200, 200, 200};
  int outline = 0;  // pixels; 0 for none
  Rgb outlineColour{0, 0, 0};
  int shadow = 0;  // offset down and right; 0 for none
  float shadowOpacity = 0.6f;
  int glow = 0;  // blur radius; 0 for none
  Rgb glowColour{255, 255, 255};
  float glowOpacity = 0.6f;
};

// Draws `text` with its mask's top-left at (x, y); returns the width of the mask.
int DrawText(Image& img, const std::string& text, const TextStyle& style, int x, int y);
// Centred on `cx`; and within a rectangle, centred both ways on the digits' cap height.
void DrawTextCentred(Image& img, const std::string& text, const TextStyle& style, int cx, int y);
void DrawTextInRect(Image& img, const std::string& text, const TextStyle& style, Rect r);

// The game's name in extruded chrome lettering, centred on `cx` with its top at `y`; `tint` colours
// the chrome's horizon and the glow around it.
void DrawLogo(Image& img, const std::string& text, Face face, int size, int cx, int y, Rgb tint);

// A metal plate: base colour ramp with fine brushed streaks, a bevel and optional rivets.
void MetalPanel(Image& img, Rect r, Rgb base, int seed, bool rivets);
// A recessed well around `r` (drawn outside it, `rim` pixels wide).
void SunkenRim(Image& img, Rect r, int rim, Rgb light, Rgb dark);
// A drop shadow below and right of `r`, darkening what lies there.
void DropShadow(Image& img, Rect r, int offset, float strength);

// The five piece colours and their tile variants; a 21 x 21 block with its top-left at (x, y).
constexpr int kColours = 5;
constexpr int kVariants = 5;
constexpr int kCell = 21;
Rgb PieceColour(int colour);
// Smaller sizes draw the same block scaled down.
void DrawBlockTile(Image& img, int x, int y, Rgb base, int variant, int size = kCell);

// A lit round bomb with its fuse and spark, centred at (cx, cy). With `keyed`, the image around it
// is taken to be see-through: edge pixels are kept hard so no see-through colour bleeds into them.
void DrawBomb(Image& img, float cx, float cy, float radius, Rgb body, Rgb spark, bool keyed);

// Yellow and black hazard stripes over `r`.
void HazardStripes(Image& img, Rect r, int width, Rgb a, Rgb b);

}  // namespace datagen
