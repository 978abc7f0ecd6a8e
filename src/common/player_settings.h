// SPDX-License-Identifier: GPL-2.0-or-later
// The player's own choices beyond the eleven settings: the two volumes, the game's keys, the
// repeat delay and the full screen. Their defaults play exactly as a settings file without them does.
#pragma once
#include <cstdint>

#include "platform/input/input_keys.h"

// The seven game actions, in the order the controls test their keys.
enum GameAction { kActionQuit, kActionTurn, kActionLeft, kActionRight, kActionSoftDrop, kActionHardDrop, kActionFire,
                  kGameActions };

constexpr int32_t kFullScale = 64;  // a volume setting that leaves the game's own volumes as they are

struct PlayerSettingsData {
  int32_t musicVolume = kFullScale;  // 0 to 64
  int32_t sfxVolume = kFullScale;    // 0 to 64
  // Milliseconds a held turn, move or drop key waits before it repeats; 0: it repeats at once.
  int32_t repeatDelay = 0;
  int keys[kGameActions] = {VK_ESCAPE, VK_UP, VK_LEFT, VK_RIGHT, VK_DOWN, VK_SPACE, VK_CONTROL};
  int32_t fullscreen = 0;  // 1: the window covers the screen from the start
  // The window's size as the player last left it; 0: the largest that fits the desktop.
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
};
extern PlayerSettingsData PlayerSettings;
