// SPDX-License-Identifier: GPL-2.0-or-later
// The themes' frames: plates around the well, the camera window, the next-piece box and the
// number fields, with their labels; everything else see-through to the background.
#include <algorithm>
#include <cmath>
#include <string>

#include "images/art.h"
#include "images/generate.h"
#include "images/screen_words.h"
#include "images/themes.h"

namespace datagen {

namespace {

constexpr int kCamOpenW = 127;  // the camera's noise covers 127 columns; the rim takes the last

void IronPlate(Image& img, Rect r, const Theme& t, int seed) {
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) {
      const float n = Fractal(x * 0.05f, y * 0.05f, 4, seed);
      // Noise up to 0.55 gives no rust and from about 0.88 full rust, so it gathers in patches.
      // The shifted seed keeps the patches independent of the grain.
      const float rust = std::clamp((Fractal(x * 0.02f, y * 0.02f, 3, seed + 5) - 0.55f) * 3.0f, 0.0f, 1.0f);
      Rgb c = Scale(t.metal, 0.45f + 0.5f * n);
      c = Mix(c, {110, 50, 24}, rust * 0.6f);
      img.Set(x, y, Opaque(c));
    }
  Bevel(img, r, 3, Scale(t.metal, 1.2f), Scale(t.metal, 0.25f));
  // The bevel takes the outer 3 pixels, so 2 pixels of bare plate separate it from this line.
  Outline(img, r.Inset(5), Mix(t.accent, {60, 20, 0}, 0.35f));
}

void StonePlate(Image& img, Rect r, const Theme& t, int seed) {
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) {
      const float n = Fractal(x * 0.015f, y * 0.015f, 5, seed);
      // Veins lie where the sine crosses zero; adding the noise to its phase bends what would be
      // straight diagonal bands.
      const float vein = std::abs(std::sin((x * 0.02f + y * 0.035f + n * 6.0f)));
      Rgb c = Scale(t.metal, 0.7f + 0.45f * n);
      // The high power keeps the veins thin: the mix is 0.3 at vein = 0 but only about 0.06 at
      // 0.1.
      c = Mix(c, {220, 235, 210}, std::pow(1.0f - vein, 16.0f) * 0.3f);
      img.Set(x, y, Opaque(c));
    }
  const Rgb gold = t.accent;
  Bevel(img, r, 2, Mix(gold, {255, 255, 255}, 0.4f), Scale(gold, 0.45f));
  Bevel(img, r.Inset(4), 1, Scale(t.metal, 0.5f), Scale(t.metal, 1.3f));
}

void SteelPlate(Image& img, Rect r, const Theme& t, int seed) {
  MetalPanel(img, r, t.metal, seed, true);
  // Rivet heads reach from 5 to 9 pixels in from the edges, so a line at 4 passes just outside
  // them.
  Outline(img, r.Inset(4), Mix(Scale(t.metal, 0.6f), t.accent, 0.35f));
}

// Any theme number other than 1 or 2 gets stone.
void Plate(Image& img, Rect r, const Theme& t, int seed) {
  switch (t.number) {
    case 1: SteelPlate(img, r, t, seed); break;
    case 2: IronPlate(img, r, t, seed); break;
    default: StonePlate(img, r, t, seed); break;
  }
}

Rgb RimDark(const Theme& t) { return Scale(t.metal, 0.22f); }
Rgb RimLight(const Theme& t) { return Mix(t.metal, {255, 255, 255}, 0.45f); }

// The hole is simply painted in the key colour, so whatever is drawn over the same area afterwards
// closes it again.
void CutHole(Image& img, Rect r) { FillRect(img, r, kKey); }

TextStyle LabelStyle(const Theme& t) {
  TextStyle s;
  s.face = t.number == 3 ? Face::SerifBold : Face::SansBold;
  s.size = 11;
  s.top = Mix(t.accent, {255, 255, 255}, 0.5f);
  s.bottom = t.accent;
  s.shadow = 1;
  s.shadowOpacity = 0.8f;
  return s;
}

void Label(Image& img, const Theme& t, const std::string& text, Rect field) {
  const TextStyle s = LabelStyle(t);
  // The text starts 19 pixels above the field. Callers with wider rims pass a rectangle moved up,
  // so the label clears the rim: the camera's starts 22 above its window.
  DrawTextCentred(img, text, s, field.x + field.w / 2, field.y - 19);
}

void NumberField(Image& img, const Theme& t, Rect field, const char* label) {
  SunkenRim(img, field, 2, RimLight(t), RimDark(t));
  const Image blank = DigitBlank(t.number);
  // Blanks are laid until the right edge is reached, so the field's width should be a whole number
  // of digits; otherwise the last one runs over the rim.
  for (int x = field.x; x < field.Right(); x += kDigitW) Paste(img, blank, x, field.y);
  Label(img, t, label, field);
}

void CameraWindow(Image& img, const Theme& t) {
  const Rect cam = CamRect(t.layout);
  SunkenRim(img, cam, 4, RimLight(t), RimDark(t));
  // The whole window is darkened before the narrower hole is cut, so columns beyond the hole's 127
  // stay as dark rim instead of showing the background.
  FillRect(img, cam, RimDark(t));
  CutHole(img, {cam.x, cam.y, kCamOpenW, cam.h});
  // Corner marks in the rim, like a viewfinder.
  for (int i = 0; i < 10; ++i) {
    // Each corner gets two arms, 10 pixels long and 2 thick, on the outer half of the 4-pixel rim.
    // The right and bottom formulas mirror the left ones: d = -4 gives cam.x - 4 and Right() + 3,
    // both the outermost column.
    for (int d : {-4, -3}) {
      img.Set(cam.x + d, cam.y - 4 + i, t.accent), img.Set(cam.x - 4 + i, cam.y + d, t.accent);
      img.Set(cam.Right() - 1 - d, cam.y - 4 + i, t.accent), img.Set(cam.Right() + 3 - i, cam.y + d, t.accent);
      img.Set(cam.x + d, cam.Bottom() + 3 - i, t.accent), img.Set(cam.x - 4 + i, cam.Bottom() - 1 - d, t.accent);
      img.Set(cam.Right() - 1 - d, cam.Bottom() + 3 - i, t.accent);
      img.Set(cam.Right() + 3 - i, cam.Bottom() - 1 - d, t.accent);
    }
  }
  Label(img, t, words::kCameraLabel, {cam.x, cam.y - 3, cam.w, cam.h});
}

void NextBox(Image& img, const Theme& t) {
  const Rect next = NextRect(t.layout);
  SunkenRim(img, next, 3, RimLight(t), RimDark(t));
  CutHole(img, next);
  Label(img, t, words::kNextLabel, {next.x, next.y - 2, next.w, next.h});
}

void Well(Image& img, const Theme& t) {
  const Rect rim = WellRim(t.number);
  const Rect field = FieldRect(t.layout);
  // Plate, rim, then hole: the plate covers the whole rim rectangle, so cutting the field any
  // earlier would be undone.
  Plate(img, rim, t, 90 + t.number);
  SunkenRim(img, field, 3, RimLight(t), RimDark(t));
  CutHole(img, field);
}

void NamePlate(Image& img, const Theme& t, Rect r) {
  TextStyle s;
  s.face = t.number == 3 ? Face::SerifBold : Face::SansBold;
  // The size starts from the plate's height, 26 for a plate 50 high, and then shrinks until the
  // name fits the width. It stops at 12 even if the name is still too wide.
  s.size = std::min(34, r.h - 24);
  while (s.size > 12 && TextWidth(words::kGameName, s.face, s.size) > r.w - 18) --s.size;  // a margin each side
  s.top = Mix(t.accent, {255, 255, 255}, 0.7f);
  s.bottom = Scale(t.accent, 0.8f);
  s.outline = 1;
  s.outlineColour = Scale(t.metal, 0.2f);
  s.shadow = 2;
  s.glow = 3;
  s.glowColour = t.accent;
  s.glowOpacity = 0.35f;
  // The name is centred in a rectangle 14 pixels shorter than the plate, which leaves the bottom
  // for the small title line.
  DrawTextInRect(img, words::kGameName, s, {r.x, r.y, r.w, r.h - 14});
  TextStyle small = LabelStyle(t);
  small.size = 10;
  const std::string title = t.title;
  // Only the part before the first colon is shown; without a colon, find returns npos and substr
  // keeps the whole title.
  DrawTextCentred(img, title.substr(0, title.find(':')), small, r.x + r.w / 2, r.Bottom() - 22);
}

// The slots of a speaker grille: a plain ornament that breaks the plainness of the spare plate.
void Grille(Image& img, const Theme& t, Rect r) {
  constexpr int kInset = 16, kPitch = 9, kSlot = 4;
  // The last slot needs no gap after it, so one gap is added before dividing. A plate 100 high
  // gives (68 + 5) / 9 = 8 rows, which span 67 pixels and start 16 down.
  const int rows = (r.h - 2 * kInset + kPitch - kSlot) / kPitch;
  const int top = r.y + (r.h - (rows * kPitch - (kPitch - kSlot))) / 2;  // centred in the plate
  for (int i = 0; i < rows; ++i) {
    const int y = top + i * kPitch;
    FillRect(img, {r.x + kInset, y, r.w - 2 * kInset, kSlot}, RimDark(t));
    // A light line under each dark slot reads as a lit lower lip, so the slot looks cut into the
    // plate.
    FillRect(img, {r.x + kInset, y + kSlot, r.w - 2 * kInset, 1}, RimLight(t));
  }
}

}  // namespace

Image MakeFrame(int theme) {
  const Theme& t = ThemeAt(theme);
  Image img(kScreenW, kScreenH, kKey);
  const std::vector<Rect> panels = PanelRects(theme);
  // All the plates come first, because the wells and windows below cut holes that a later plate
  // would fill. The index enters the seed so that neighbouring plates differ in grain.
  for (size_t i = 0; i < panels.size(); ++i) Plate(img, panels[i], t, int(i) * 7 + theme);
  // The last panel carries the name, so PanelRects must return at least one.
  NamePlate(img, t, panels.back());
  // The grille goes on the third panel only when there are four or more; with three, that panel is
  // the name plate.
  if (panels.size() > 3) Grille(img, t, panels[2]);
  Well(img, t);
  CameraWindow(img, t);
  NextBox(img, t);
  NumberField(img, t, ScoreRect(t.layout), words::kScoreLabel);
  NumberField(img, t, LevelRect(t.layout), words::kLevelLabel);
  NumberField(img, t, RowsRect(t.layout), words::kRowsLabel);
  img.Set(0, 0, kKey);  // the see-through colour of the whole frame
  return img;
}

}  // namespace datagen
