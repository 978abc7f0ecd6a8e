// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the game's volumes by the player's settings.
#include "sound/sound_volume.h"

#include "common/player_settings.h"

namespace {
int32_t Scaled(int32_t volume, int32_t setting) {
  return static_cast<int32_t>(int64_t{volume} * setting / kFullScale);
}
}  // namespace

int32_t ScaledMusicVolume(int32_t volume) { return Scaled(volume, PlayerSettings.musicVolume); }
int32_t ScaledEffectVolume(int32_t volume) { return Scaled(volume, PlayerSettings.sfxVolume); }
