// SPDX-License-Identifier: GPL-2.0-or-later
// The theme table: cobalt station, magma forge and jade temple.
#include "images/themes.h"

#include <algorithm>

namespace datagen {

namespace {

// The game lays its game-over picture at the screen's centre, (250, 218) to (390, 261) on a 640 x 480
// screen: every well is centred under it (x 215 to 425). On an 800 x 600 screen it moves to (330, 278)
// while the panels stay, and no number, camera or next-piece box stands there either. The side
// columns of the second and third themes mirror each other about the well.
const Theme kThemeTable[kThemes] = {
    {1, 0, "Cobalt station: steel plates over a deep-space nebula",
     {215, 20, 42, 70, 458, 96, 518, 184, 495, 272, 74, 264},
     {112, 128, 150}, {90, 210, 255}, {4, 6, 22}, {70, 110, 220},
     {6, 22, 34}, {2, 10, 18}, {110, 235, 255}},
    {2, 1, "Magma forge: black iron by a lava-lit cavern",
     {215, 20, 40, 52, 461, 226, 521, 306, 498, 386, 72, 234},
     {96, 84, 78}, {255, 150, 40}, {14, 4, 2}, {255, 90, 20},
     {30, 10, 4}, {14, 4, 2}, {255, 176, 60}},
    {3, 2, "Jade temple: carved stone and gold over a misty jungle",
     {215, 20, 472, 60, 29, 60, 89, 140, 66, 220, 504, 232},
     {92, 128, 108}, {240, 200, 90}, {4, 18, 12}, {150, 220, 140},
     {10, 30, 20}, {4, 16, 10}, {250, 220, 120}},
};

std::string Named(int theme, const char* what) { return "theme" + std::to_string(theme) + what; }

}  // namespace

const Theme& ThemeAt(int number) { return kThemeTable[std::clamp(number, 1, kThemes) - 1]; }

std::string BackgroundFile(int theme) { return Named(theme, "bg.pcx"); }
std::string FrameFile(int theme) { return Named(theme, "fr.pcx"); }
std::string StaticFile(int theme) { return Named(theme, "st.pcx"); }
std::string NextPieceFile(int theme) { return Named(theme, "np.pcx"); }
std::string GameOverFile(int theme) { return Named(theme, "go.pcx"); }
std::string LevelFile(int theme) { return Named(theme, ".dat"); }

Rect FieldRect(const ThemeLayout& l) { return {l.fieldX, l.fieldY, kFieldW, kFieldH}; }
Rect CamRect(const ThemeLayout& l) { return {l.camX, l.camY, kCamW, kCamH}; }
Rect ScoreRect(const ThemeLayout& l) { return {l.scoreX, l.scoreY, kScoreDigits * kDigitW, kDigitH}; }
Rect LevelRect(const ThemeLayout& l) { return {l.levelX, l.levelY, kLevelDigits * kDigitW, kDigitH}; }
Rect RowsRect(const ThemeLayout& l) { return {l.rowsX, l.rowsY, kRowsDigits * kDigitW, kDigitH}; }
Rect NextRect(const ThemeLayout& l) { return {l.nextX, l.nextY, kNextW, kNextH}; }

std::vector<Rect> PanelRects(int theme) {
  switch (theme) {
    case 1: return {{20, 24, 172, 340}, {440, 50, 184, 272}, {440, 346, 184, 110}, {20, 386, 172, 70}};
    case 2: return {{12, 18, 184, 312}, {444, 164, 184, 296}, {12, 346, 184, 114}, {444, 18, 184, 130}};
    default: return {{12, 24, 184, 236}, {444, 24, 184, 286}, {444, 326, 184, 134}, {12, 276, 184, 184}};
  }
}

Rect WellRim(int theme) {
  const Rect f = FieldRect(ThemeAt(theme).layout);
  return {f.x - 8, f.y - 8, f.w + 16, f.h + 16};
}

Rgb BombBody(int theme) {
  switch (theme) {
    case 1: return {72, 84, 114};
    case 2: return {106, 62, 50};
    default: return {62, 98, 74};
  }
}

Rgb LcdRow(const Theme& t, int row) {
  // Lighter in the middle rows, like a curved glass over the display.
  const float v = float(row) / float(kDigitH - 1);
  const float bulge = 1.0f - 4.0f * (v - 0.45f) * (v - 0.45f);
  return Opaque(Mix(Mix(t.lcdTop, t.lcdBottom, v), Scale(t.lcdTop, 1.6f), 0.25f * std::max(0.0f, bulge)));
}

}  // namespace datagen
