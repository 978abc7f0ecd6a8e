// SPDX-License-Identifier: GPL-2.0-or-later
// The level description files and the settings file, as the game's token reader reads them.
#include <string>

#include "images/generate.h"
#include "images/themes.h"

namespace datagen {

namespace {

// One line of key and position: theme 1's playfield becomes "Field 215 20" and a line end.
std::string Pair(const char* key, int x, int y) {
  return std::string(key) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

std::string LevelText(int theme) {
  // ThemeAt clamps its number but the file names below use `theme` as given, so callers must stay
  // within 1 to kThemes, as main's loop does. A 7 would pair the third theme's positions with
  // names starting theme7.
  const Theme& t = ThemeAt(theme);
  const ThemeLayout& l = t.layout;
  // Every line ends with a line end: the reader drops a last token that the end of the file cuts off.
  std::string s;
  // The title lands inside a comment, so it must not contain a double slash, which would close the
  // comment early.
  s += "// Ombrix level description " + std::to_string(theme) + " - " + t.title + " //\n";
  // These sizes are typed out, here and in the digit counts further down; they have to be kept
  // equal to the constants in themes.h by hand.
  s += "// Positions are top-left corners in pixels of the 640 x 480 screen: the playfield is 210 x 441, //\n";
  s += "// the action camera 128 x 120, the next-piece box 64 x 58, digits 15 x 19 each. //\n";
  s += Pair("Field", l.fieldX, l.fieldY);
  s += Pair("ActionCam", l.camX, l.camY);
  s += "// Score has ten digits, Level two and Rows five. //\n";
  s += Pair("Score", l.scoreX, l.scoreY);
  s += Pair("Level", l.levelX, l.levelY);
  s += Pair("Rows", l.rowsX, l.rowsY);
  s += Pair("NextPiece", l.nextX, l.nextY);
  s += "// Theme picks the bomb block and bomb piece images, FontNr the row of digit images. //\n";
  // Theme counts from 1 and FontNr from 0: the second theme writes 2 and 1.
  s += "Theme " + std::to_string(t.number) + "\n";
  s += "FontNr " + std::to_string(t.font) + "\n";
  // The names come from the same functions main uses to save the pictures, so a renamed file stays
  // in step on both sides.
  s += "Background " + BackgroundFile(theme) + "\n";
  s += "Frame " + FrameFile(theme) + "\n";
  s += "StaticFile " + StaticFile(theme) + "\n";
  s += "NextPieceFile " + NextPieceFile(theme) + "\n";
  s += "GameOverFile " + GameOverFile(theme) + "\n";
  s += "end\n";
  return s;
}

std::string SettingsText() {
  // The pieces join into one string, so each needs its own line end. Double slashes must stay
  // paired: a stray one, even within a path or an example, would turn the settings after it into
  // comment and the comments into settings. The keys named inside comments, such as musicvolume
  // and keyquit, are therefore only examples, while repeatdelay 170 stands outside and takes
  // effect. The closing end keeps its line end too, for the reason given in LevelText.
  return "// Ombrix settings: a key, then its value. Comments stand between two double slashes. //\n"
         "// Sound effects and music: 1 on, 0 off. //\n"
         "sfx 1\n"
         "music 1\n"
         "// The level a game starts at, 1 to 10. //\n"
         "level 1\n"
         "// Game style: 0 the piece drops a whole row at a time, 1 it glides down a few pixels at a time. //\n"
         "style 0\n"
         "// Blit routine: 0 the hardware blitter, 1 the software blitter. //\n"
         "blitter 0\n"
         "// Writes the log when 1: data/vexlin.log here, or ~/.local/state/ombrix/vexlin.log when installed. //\n"
         "logging 1\n"
         "// Screen size in pixels. //\n"
         "xres 640\n"
         "yres 480\n"
         "// Your own choices, each optional: to use one, write it on a line of its own above end, outside //\n"
         "// the comments (a line such as: repeatdelay 170). Taking the slashes off the start of a line //\n"
         "// below is not enough: the two at its end would open a comment that swallows the rest. //\n"
         "// Volumes 0 to 64, 64 as the game plays them: musicvolume 64 sfxvolume 64 //\n"
         "// The game's keys, as SDL names them with _ for a blank (A, Left, Keypad_4, Left_Ctrl): //\n"
         "// keyquit Escape keyturn Up keyleft Left keyright Right keydown Down keydrop Space keyfire Left_Ctrl //\n"
         "// Enter, P, Pause, F2 and F11 stay the menu's and the window's, and one key does one action. //\n"
         "// repeatdelay: milliseconds a held turn, move or drop key waits before it repeats, and a hard //\n"
         "// drop then acts once per press. 170 feels like other falling-block games; 0 repeats at once, //\n"
         "// as the game always did: write repeatdelay 0 for that. //\n"
         "repeatdelay 170\n"
         "// fullscreen 1: the game starts covering the screen (Alt+Enter or F11 switch it). //\n"
         "// F2 in the menu sets all of these; it writes your own copy of this file. //\n"
         "end\n";
}

}  // namespace datagen
