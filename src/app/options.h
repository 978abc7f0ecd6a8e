// SPDX-License-Identifier: GPL-2.0-or-later
// The options screen, opened with F2 from the menu: the music and the effects, their volumes, the
// starting level, the game's seven keys, the repeat delay and the full screen.
#pragma once

// Runs the screen until Escape (or the desktop's close request), then puts the menu back up.
void RunOptionsScreen();
// The sound choices made this run go back to none (tests run the program many times).
void ResetOptionsScreen();
