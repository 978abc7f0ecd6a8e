// The six game sample slots, shared by the game's sounds and the menu's two sounds.
#pragma once

#include "platform/sound/sound_kit.h"

constexpr int kSampleSlots = 6;

struct SampleSlot {
  KitSample sample = 0;        // 0 when the load failed
  KitPlayHandle playing = 0;   // latest playing, 0 when it failed
};
extern SampleSlot SampleSlots[kSampleSlots];
