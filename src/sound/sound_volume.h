// SPDX-License-Identifier: GPL-2.0-or-later
// The player's volume settings applied to every volume the game and the menu give, in one place.
#pragma once
#include <cstdint>

// The game's own volume (0 to 64) scaled by the music or effects setting; at 64 it is unchanged.
int32_t ScaledMusicVolume(int32_t volume);
int32_t ScaledEffectVolume(int32_t volume);
