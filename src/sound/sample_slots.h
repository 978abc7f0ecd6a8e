// SPDX-License-Identifier: GPL-2.0-or-later
// The six sample slots that the game's sounds and the menu's two sounds share: each a loaded
// sample and its latest playing.
#pragma once

#include "platform/sound/sound_kit.h"

constexpr int kSampleSlots = 6;

struct SampleSlot {
  KitSample sample = 0;        // 0 when the load failed
  KitPlayHandle playing = 0;   // latest playing, 0 when it failed
};
extern SampleSlot SampleSlots[kSampleSlots];

// Slot numbers outside 0 to 5 name no slot: loads, plays and releases of them do nothing.
constexpr bool ValidSampleSlot(int slot) { return slot >= 0 && slot < kSampleSlots; }
