// SPDX-License-Identifier: GPL-2.0-or-later
// Every word the generated screens show, in one table, so the data tests can read what the pictures
// claim and check it against the game. Plain literals only: the tests include this file as it is.
#pragma once

namespace datagen::words {

// A row of a two-column list: a key and its text; a heading when `text` is null.
struct Row {
  const char* key;
  const char* text;
};

// ---- The alert before a game ----

inline constexpr const char kAlertWarning[] = "WARNING";
inline constexpr const char kAlertIncoming[] = "INCOMING";
inline constexpr const char kAlertHeader[] = "DEFENCE GRID ONLINE";
// The console's report, a value column after the dots. The alert blinks twelve times for half a
// second before the game begins: six seconds.
inline constexpr const char* const kAlertReport[] = {
    "SECTOR SCAN ......... COMPLETE",
    "OBJECTS DETECTED .... 5",
    "IMPACT IN ........... 6 SECONDS",
};
inline constexpr const char kAlertCall[] = "ALL HANDS TO THE WELL";

// One line for each object on the scope, with its blip's place from the scope's centre.
struct Track {
  const char* line;
  int dx, dy;
};
inline constexpr Track kTracks[] = {
    {"> TRACK 038  VECTOR LOCKED", 10, -110},  {"> TRACK 114  VECTOR LOCKED", -60, -80},
    {"> TRACK 271  VECTOR LOCKED", 40, -50},   {"> TRACK 309  VECTOR LOCKED", 90, 30},
    {"> TRACK 452  VECTOR LOCKED", -30, 70},
};

inline constexpr const char kGetReady[] = "GET READY!";

// ---- The title and the menu ----

inline constexpr const char kGameName[] = "OMBRIX";
inline constexpr const char kTagLine[] = "T H E   F A L L I N G   B L O C K   P U Z Z L E";
inline constexpr const char kMenuHint[] = "Arrows or mouse to choose, Enter to select";
inline constexpr const char* const kMenuItems[] = {"PLAY GAME", "GAME STYLE", "HELP", "CREDITS", "QUIT"};
inline constexpr const char kStyleSmooth[] = "SMOOTH";
inline constexpr const char kStyleClassic[] = "CLASSIC";
// Beside the menu's hint, in the title's corner.
inline constexpr const char kOptionsHint[] = "F2 Options";

// ---- The game screen's labels ----

inline constexpr const char kScoreLabel[] = "SCORE";
inline constexpr const char kLevelLabel[] = "LEVEL";
inline constexpr const char kRowsLabel[] = "ROWS";
inline constexpr const char kCameraLabel[] = "ACTION CAM";
inline constexpr const char kNextLabel[] = "NEXT";
inline constexpr const char kGameOver[] = "GAME OVER";
// Laid over the dimmed picture of a paused game (paused.bmp beside the window's icon).
inline constexpr const char kPaused[] = "PAUSED";

// ---- How to play ----

inline constexpr const char kHelpTitle[] = "HOW TO PLAY";
inline constexpr Row kHelpGame[] = {
    {"IN THE GAME", nullptr},   {"Left, Right", "move the piece"}, {"Up", "rotate it"},
    {"Down", "soft drop"},      {"Space", "hard drop"},            {"Ctrl", "fire an armed bomb"},
    {"Esc", "end the game"},    {"P, Pause", "pause and go on"},   {"Alt+Enter, F11", "full screen"},
};
inline constexpr Row kHelpMenu[] = {
    {"IN THE MENU", nullptr},         {"Up, Down", "choose an entry"}, {"Enter, Space", "select it"},
    {"Mouse", "point, then click"},   {"F2", "options"},                        {"Style", "CLASSIC: pieces drop"},
    {"", "a row at a time;"},         {"", "SMOOTH: they glide"},
};
inline constexpr Row kHelpRules[] = {
    {"RULES", nullptr},
    {"Rows", "a full row is cleared: 200 points for one row, 400 for two,"},
    {"", "800 for three and 1600 for four at once, times the level"},
    {"Levels", "every ten rows the level rises and the pieces fall faster"},
    {"Bombs", "clear a row that holds a bomb block to arm a bomb; fire it"},
    {"", "with Ctrl and it blasts the 3 x 3 cells around where it lands"},
};
inline constexpr const char kHelpFooter[] = "Press Esc, Space or Enter, or click, to return to the menu";

// ---- The options screen ----

inline constexpr const char kOptionsTitle[] = "OPTIONS";
inline constexpr const char kOptionsFooter[] = "Up, Down: choose   Left, Right or wheel: change   Enter: set a key   Esc: back";

// ---- Credits: shown from the menu and again when the program quits, so its words fit both ----

inline constexpr const char* const kCreditsIntro[] = {
    "A falling-block puzzle made by the Ombrix project.",
    "Every picture, sound, tune and video comes from our own tools.",
};
inline constexpr const char kBuiltWith[] = "BUILT WITH";
inline constexpr Row kLibraries[] = {
    {"SDL2", "window, keyboard, mouse, display and audio"},
    {"FFmpeg", "video decoding and encoding"},
    {"libopenmpt", "tracker music playback"},
    {"FreeType", "the lettering, drawn at build time"},
    {"DejaVu fonts", "the typefaces of every word on screen"},
    {"eSpeak NG", "the voice of the alert"},
};
inline constexpr const char kThanks[] = "Thank you for playing.";
inline constexpr const char kCreditsFooter[] = "Esc, Space, Enter or a click closes this screen";

// ---- The best scores ----

inline constexpr const char kScoresTitle[] = "BEST SCORES";
// The column headings, left to right, over the columns the game fills in.
inline constexpr const char* kScoresHeadings[] = {"#", "SCORE", "LEVEL", "ROWS", "DATE", "NAME"};
inline constexpr const char kScoresFooter[] = "A key, a click or eight seconds returns to the menu";

}  // namespace datagen::words
