// SPDX-License-Identifier: GPL-2.0-or-later
// The volume settings scale the game's own volumes, and leave them exactly as they are at 64.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "common/player_settings.h"
#include "sound/sound_volume.h"

namespace {

TEST(SoundVolume, TheSettingsScaleEveryVolumeTheGameGives) {
  const struct {
    int32_t setting, volume, scaled;
  } cases[] = {{64, 25, 25}, {64, 50, 50}, {64, 64, 64}, {64, 0, 0}, {32, 64, 32}, {32, 25, 12}, {0, 64, 0}, {1, 64, 1}};
  for (const auto& c : cases) {
    PlayerSettings.musicVolume = c.setting;
    PlayerSettings.sfxVolume = kFullScale;
    EXPECT_EQ(ScaledMusicVolume(c.volume), c.scaled) << c.setting << " x " << c.volume;
    EXPECT_EQ(ScaledEffectVolume(c.volume), c.volume);
    PlayerSettings.sfxVolume = c.setting;
    EXPECT_EQ(ScaledEffectVolume(c.volume), c.scaled) << c.setting << " x " << c.volume;
  }
  ResetCommonGlobals();
  EXPECT_EQ(PlayerSettings.musicVolume, kFullScale);
}

}  // namespace
