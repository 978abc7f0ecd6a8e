// The game's load and play of a sample slot.
#include "common/globals.h"
#include "common/log.h"
#include "game/game_logic.h"
#include "sound/sample_slots.h"
#include "sound/sound_helpers.h"
#include "sound/sound_volume.h"

namespace {

constexpr int kGamePriority = 100;  // below the menu's sounds
constexpr int kMiddle = 0;

}  // namespace

bool CGameLogic::LoadSample(int32_t slot, const char* fileName) {
  if (!ValidSampleSlot(slot)) return false;
  // A new load replaces the slot's sample: the old one is freed first (its playings sound on), so nothing piles up.
  ReleaseSampleSlot(slot);
  SampleSlot& target = SampleSlots[slot];
  target.sample = KitLoadWaveSample(fileName, false);
  if (target.sample == 0) {
    LogPrintf("Error loading sound sound : %s", fileName);
    LogKitError();
    return false;
  }
  LogPrintf("Loaded sound : %s", fileName);
  return true;
}

void CGameLogic::PlaySample(int32_t slot, int32_t rate, int32_t volume) {
  if (GlobalSettings.sfx == 0 || !ValidSampleSlot(slot)) return;
  LogPrintf("Playing sample nr %i", slot);
  SampleSlot& target = SampleSlots[slot];
  target.playing = KitPlaySample(target.sample, kKitAnyEffectChannel, kGamePriority, static_cast<uint32_t>(rate),
                                 ScaledEffectVolume(volume), kMiddle);
  if (target.playing == 0) {
    LogPrintf("Error playing sound %i..", slot);
    LogKitError();
  }
}
