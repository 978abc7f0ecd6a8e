// SPDX-License-Identifier: GPL-2.0-or-later
// The one owner of playing: the slot samples' load, play, stop and free, the music's start and fade.
#include "sound/sound_player.h"

#include "common/globals.h"
#include "common/log.h"
#include "common/wait.h"
#include "platform/sound/sound_kit.h"
#include "platform/core/core_window.h"
#include "sound/sample_slots.h"
#include "sound/sound_system.h"
#include "sound/sound_volume.h"

namespace {

constexpr int kMiddle = 0;

// A refused kit step: its line and the kit's reason, when the caller logs failures.
void ReportFailure(bool ok, bool logged, const char* failed) {
  if (ok || !logged) return;
  LogPrintf("%s", failed);
  LogKitError();
}

// Every music volume, the start's and each fade step's, reaches the kit here.
bool SetMusicVolume(int volume) { return KitSetMusicVolume(MusicPlayHandle, ScaledMusicVolume(volume)); }

}  // namespace

bool SetMusicToItsVolume() { return SetMusicVolume(kMusicVolume); }

void LogKitError() { LogPrintf("MIDAS reports error as : %s", KitErrorMessage(KitLastError())); }

void ReleaseSampleSlot(int slot) {
  if (!ValidSampleSlot(slot)) return;
  SampleSlot& target = SampleSlots[slot];
  if (target.sample == 0) return;
  KitFreeSample(target.sample);
  target.sample = 0;
}

bool LoadSlotSample(int slot, const char* fileName, const SampleLoadLines& lines) {
  if (!ValidSampleSlot(slot)) return false;
  // A new load replaces the slot's sample: the old one is freed first (its playings sound on), so nothing piles up.
  ReleaseSampleSlot(slot);
  SampleSlot& target = SampleSlots[slot];
  target.sample = KitLoadWaveSample(fileName, false);
  if (target.sample == 0) {
    LogPrintf(lines.failed, fileName);
    LogKitError();
    return false;
  }
  LogPrintf(lines.loaded, fileName);
  return true;
}

void PlaySlotSample(int slot, int rate, int volume, int priority, PlayLine line) {
  if (GlobalSettings.sfx == 0 || !ValidSampleSlot(slot)) return;
  if (line == PlayLine::BeforePlay) LogPrintf("Playing sample nr %i", slot);
  SampleSlot& target = SampleSlots[slot];
  target.playing =
      KitPlaySample(target.sample, kKitAnyEffectChannel, priority, static_cast<uint32_t>(rate), ScaledEffectVolume(volume),
                   kMiddle);
  if (line == PlayLine::AfterPlay) LogPrintf("Playing sample nr %i", slot);
  if (target.playing == 0) {
    LogPrintf("Error playing sound %i..", slot);
    LogKitError();
  }
}

bool SlotSamplePlaying(int slot) { return KitSamplePlayStatus(SampleSlots[slot].playing) == 1; }

bool StopSlotSample(int slot) { return KitStopSample(SampleSlots[slot].playing); }

bool FreeSlotSample(int slot) {
  const bool freed = KitFreeSample(SampleSlots[slot].sample);
  SampleSlots[slot].sample = 0;
  return freed;
}

void StartMusic(const char* fileName) {
  MusicModule = KitLoadModule(fileName);
  MusicPlayHandle = KitPlayModule(MusicModule, true);
  SetMusicVolume(kMusicVolume);
}

void FadeMusic(const MusicFade& fade) {
  for (int volume = kMusicVolume; volume >= fade.lastVolume && !(fade.endsOnClose && CloseRequested()); --volume) {
    ReportFailure(SetMusicVolume(volume), fade.logsFailures, "Error setting module volume in fade");
    Delay(fade.stepMs);
  }
  ReportFailure(KitStopModule(MusicPlayHandle), fade.logsFailures, "Error stopping module after fade");
  ReportFailure(KitFreeModule(MusicModule), fade.logsFailures, "Error freeing module after fade");
}
