// SPDX-License-Identifier: GPL-2.0-or-later
// The sample slots, program-wide: written by the menu's and the game's loads, cleared by the sound reset.
#include "sound/sample_slots.h"

SampleSlot SampleSlots[kSampleSlots];
