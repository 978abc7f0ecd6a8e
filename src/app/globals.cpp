// SPDX-License-Identifier: GPL-2.0-or-later
// The application shell's program-wide state and the reset of every program-wide global.
#include "app/globals.h"

#include "app/options.h"
#include "game/game_logic.h"

CDraw* DrawObject = nullptr;
HINSTANCE MainInstance = nullptr;
bool MouseEnabled = true;
bool MouseLeftDown = false;
bool MouseWheelMoved = false;
int32_t MenuSelection = 0;
int32_t CursorX = 320;
int32_t CursorY = 240;

void ResetAppGlobals() {
  ResetCommonGlobals();
  GameLogic = nullptr;
  DrawObject = nullptr;
  MainInstance = nullptr;
  MouseEnabled = true;
  MouseLeftDown = false;
  MouseWheelMoved = false;
  MenuSelection = 0;
  CursorX = 320;
  CursorY = 240;
  ResetOptionsScreen();
}
