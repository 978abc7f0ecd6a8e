// SPDX-License-Identifier: GPL-2.0-or-later
// The application shell's program-wide state: the graphics object, the mouse flags and the menu's
// selection and cursor. The state every room shares lives in common/globals.h.
#pragma once
#include <cstdint>

#include "common/globals.h"

class CDraw;

// The graphics object, owned by the entry function.
extern CDraw* DrawObject;

// The program instance the main window was created for.
extern HINSTANCE MainInstance;

// Mouse (menu only).
extern bool MouseEnabled;
extern bool MouseLeftDown;
extern bool MouseWheelMoved;

// Menu state kept for the whole run.
extern int32_t MenuSelection;
extern int32_t CursorX;
extern int32_t CursorY;

// Puts every program-wide global back to its load-time value, the shared ones and the current game
// included (tests run the program many times).
void ResetAppGlobals();
