// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu: five entries chosen by keys or the mouse, between start-up and quit.
#pragma once

constexpr int kMenuEntries = 5;
enum MenuEntry { kMenuPlay = 0, kMenuStyle = 1, kMenuHelp = 2, kMenuCredits = 3, kMenuQuit = 4 };

// Menu geometry on the screen: entry i spans rows 225 + 45 i .. 260 + 45 i, columns 252..388.
constexpr int kMenuTop = 225;
constexpr int kMenuSpacing = 45;
constexpr int kMenuItemHeight = 35;
constexpr int kMenuLeft = 252;
constexpr int kMenuRight = 388;
constexpr int kMenuCursorRowOffset = 10;  // the keyboard puts the cursor at row 235 + 45 i
constexpr int kMenuRepeatMs = 200;

// The highlight, the style option and the cursor, as at start-up and after each screen.
void DrawMenu();
// Runs until the quit entry is chosen.
void RunMenuLoop();
// Highlights the entry under (x, y), if any and if it is not highlighted already.
void MenuHover(int x, int y);
// Moves the cursor by the last mouse read, kept on the screen, and the pointer with it.
void MoveCursorWithMouse();
