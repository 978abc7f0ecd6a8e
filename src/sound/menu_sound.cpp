// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's two sounds (move and select, in sample slots 1 and 2) and the menu music's fade.
#include "common/globals.h"
#include "common/log.h"
#include "platform/sound/sound_kit.h"
#include "sound/sound_player.h"
#include "sound/sound_system.h"

namespace {

constexpr int kMoveSlot = 1;
constexpr int kSelectSlot = 2;
constexpr int kMenuPriority = 150;  // above the game's sounds
// About 260 ms of busy waiting: 26 volume steps from 25 down to 0, then stop and free.
constexpr MusicFade kMenuFade = {.lastVolume = 0, .stepMs = 10, .logsFailures = true, .endsOnClose = false};

// Loads a menu sample into its slot (releasing what the game left there); a failure turns the
// sound effects off for the rest of the run.
void LoadMenuSample(int slot, const char* fileName, const SampleLoadLines& lines) {
  if (!LoadSlotSample(slot, fileName, lines)) GlobalSettings.sfx = 0;
}

}  // namespace

void LoadMenuSamples() {
  if (GlobalSettings.sfx == 0) return;
  LoadMenuSample(kMoveSlot, "data\\data001.pxd", {"Loaded mouseover sound", "Error loading sound for move in menu"});
  // Loaded even when the move sound failed (which already switched the effects off).
  LoadMenuSample(kSelectSlot, "data\\data002.pxd",
                 {"Loaded select sound", "Error loading sound for selection in menu"});
}

// Each failure is logged and the next step is done all the same.
void FreeMenuSamples() {
  if (GlobalSettings.sfx == 0) return;
  if (!StopSlotSample(kMoveSlot)) LogPrintf("Error stopping move sample");
  if (!StopSlotSample(kSelectSlot)) LogPrintf("Error stopping select sample");
  if (!FreeSlotSample(kMoveSlot)) LogPrintf("Error deallocations move sample");
  if (!FreeSlotSample(kSelectSlot)) LogPrintf("Error deallocation selection sample");
}

// A new playing does not stop the slot's previous one; the slot keeps only the latest handle.
void PlayMenuSample(int slot, int rate) { PlaySlotSample(slot, rate, kKitMaxVolume, kMenuPriority, PlayLine::AfterPlay); }

void FadeOutMusic() {
  if (GlobalSettings.music != 0) FadeMusic(kMenuFade);
}
