// The menu's two sounds (move and select, in sample slots 1 and 2) and the menu music's fade.
#include "common/globals.h"
#include "common/log.h"
#include "common/shared.h"
#include "sound/sample_slots.h"
#include "sound/sound_helpers.h"
#include "sound/sound_system.h"
#include "sound/sound_volume.h"

namespace {

constexpr int kMoveSlot = 1;
constexpr int kSelectSlot = 2;
constexpr int kMenuPriority = 150;  // above the game's sounds
constexpr int kMiddle = 0;
constexpr uint32_t kFadeStepMs = 10;

// Loads a menu sample into its slot (releasing what the game left there); a failure turns the
// sound effects off for the rest of the run.
void LoadMenuSample(int slot, const char* fileName, const char* loaded, const char* failed) {
  ReleaseSampleSlot(slot);
  SampleSlots[slot].sample = KitLoadWaveSample(fileName, false);
  if (SampleSlots[slot].sample != 0) {
    LogPrintf("%s", loaded);
    return;
  }
  LogPrintf("%s", failed);
  LogKitError();
  GlobalSettings.sfx = 0;
}

}  // namespace

void LoadMenuSamples() {
  if (GlobalSettings.sfx == 0) return;
  LoadMenuSample(kMoveSlot, "data\\data001.pxd", "Loaded mouseover sound", "Error loading sound for move in menu");
  // Loaded even when the move sound failed (which already switched the effects off).
  LoadMenuSample(kSelectSlot, "data\\data002.pxd", "Loaded select sound", "Error loading sound for selection in menu");
}

// Each failure is logged and the next step is done all the same.
void FreeMenuSamples() {
  if (GlobalSettings.sfx == 0) return;
  if (!KitStopSample(SampleSlots[kMoveSlot].playing)) LogPrintf("Error stopping move sample");
  if (!KitStopSample(SampleSlots[kSelectSlot].playing)) LogPrintf("Error stopping select sample");
  if (!KitFreeSample(SampleSlots[kMoveSlot].sample)) LogPrintf("Error deallocations move sample");
  if (!KitFreeSample(SampleSlots[kSelectSlot].sample)) LogPrintf("Error deallocation selection sample");
}

// A new playing does not stop the slot's previous one; the slot keeps only the latest handle.
void PlayMenuSample(int slot, int rate) {
  if (GlobalSettings.sfx == 0 || slot < 0 || slot >= kSampleSlots) return;
  SampleSlot& target = SampleSlots[slot];
  target.playing = KitPlaySample(target.sample, kKitAnyEffectChannel, kMenuPriority, static_cast<uint32_t>(rate),
                                 ScaledEffectVolume(kKitMaxVolume), kMiddle);
  LogPrintf("Playing sample nr %i", slot);
  if (target.playing == 0) {
    LogPrintf("Error playing sound %i..", slot);
    LogKitError();
  }
}

// About 260 ms of busy waiting: 26 volume steps from 25 down to 0, then stop and free.
void FadeOutMusic() {
  if (GlobalSettings.music == 0) return;
  for (int volume = kMusicVolume; volume >= 0; --volume) {
    if (!KitSetMusicVolume(MusicPlayHandle, ScaledMusicVolume(volume))) {
      LogPrintf("Error setting module volume in fade");
      LogKitError();
    }
    Delay(kFadeStepMs);
  }
  if (!KitStopModule(MusicPlayHandle)) {
    LogPrintf("Error stopping module after fade");
    LogKitError();
  }
  if (!KitFreeModule(MusicModule)) {
    LogPrintf("Error freeing module after fade");
    LogKitError();
  }
}
