// SPDX-License-Identifier: GPL-2.0-or-later
// The three level themes: their colours, the places of the game screen's parts and their files.
#pragma once
#include <string>
#include <vector>

#include "common/image.h"

namespace datagen {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kFieldW = 210, kFieldH = 441;
constexpr int kCamW = 128, kCamH = 120;
constexpr int kDigitW = 15, kDigitH = 19;
constexpr int kScoreDigits = 10, kLevelDigits = 2, kRowsDigits = 5;
constexpr int kNextW = 64, kNextH = 58;
constexpr int kThemes = 3;

struct ThemeLayout {
  int fieldX, fieldY;
  int camX, camY;
  int scoreX, scoreY;
  int levelX, levelY;
  int rowsX, rowsY;
  int nextX, nextY;
};

struct Theme {
  int number;          // 1..3, the level files' Theme
  int font;            // the digit font row, the level files' FontNr
  const char* title;   // shown in the level file's comment
  ThemeLayout layout;
  Rgb metal;           // the frame's plates
  Rgb accent;          // lettering, rims and lamps
  Rgb deep;            // the darkest tone of the background
  Rgb glow;            // the background's light
  Rgb lcdTop, lcdBottom, lcdInk;  // the number fields and their digits
};

const Theme& ThemeAt(int number);  // 1..3

// The files a theme's level description names.
std::string BackgroundFile(int theme);
std::string FrameFile(int theme);
std::string StaticFile(int theme);
std::string NextPieceFile(int theme);
std::string GameOverFile(int theme);
std::string LevelFile(int theme);

Rect FieldRect(const ThemeLayout& l);
Rect CamRect(const ThemeLayout& l);
Rect ScoreRect(const ThemeLayout& l);
Rect LevelRect(const ThemeLayout& l);
Rect RowsRect(const ThemeLayout& l);
Rect NextRect(const ThemeLayout& l);

// The plates of a theme's frame (the background lays their shadows), the last one the name plate;
// and the rim around the playfield.
std::vector<Rect> PanelRects(int theme);
Rect WellRim(int theme);

// The falling bomb's metal, lit enough to stand out on the theme's well; the next-piece box shows
// the same bomb.
Rgb BombBody(int theme);

// The number fields' background row by row, the same in the frame and behind every digit.
Rgb LcdRow(const Theme& t, int row);

}  // namespace datagen
