// SPDX-License-Identifier: GPL-2.0-or-later
// Sound start-up and shutdown: the chain that brings the kit up with its fallbacks to no sound,
// the menu music, the effect channels, the ordered take-down, and the shared music handles.
#include "sound/sound_system.h"

#include "common/globals.h"
#include "common/log.h"
#include "common/wait.h"
#include "sound/sample_slots.h"
#include "sound/sound_player.h"

KitModule MusicModule = 0;
KitPlayHandle MusicPlayHandle = 0;

namespace {

constexpr int kChannels = 32;
constexpr int kEffectChannels = 6;
constexpr uint32_t kShutdownPauseMs = 500;
constexpr uint32_t kDefaultPollingRate = 0;
constexpr uintptr_t kPrimaryBufferMode = 1;

// Whether the kit's init succeeded: the last three shutdown steps follow it, not the switches.
bool kitInitialised = false;
// Whether the start-up left the kit playing (music can start later), and the effect channels up.
bool kitReady = false;
bool effectChannels = false;

bool SoundOn() { return GlobalSettings.sfx != 0 || GlobalSettings.music != 0; }

// After a failed start-up step's line: the kit's reason, and no sound for the rest of the run.
void GoSilent() {
  LogKitError();
  GlobalSettings.sfx = 0;
  GlobalSettings.music = 0;
}

// The device went away mid-run: the kit plays on silently and keeps time.
void LogDeviceLost() { LogPrintf("Sound device lost - going on without sound"); }

void SwitchToNoSound(const char* errorLine) {
  LogPrintf("%s", errorLine);
  GoSilent();
}

// The shutdown steps that follow the recorded init result.
struct TakeDownStep {
  bool (*run)();
  const char* done;
  const char* failed;
};
constexpr TakeDownStep kTakeDownSteps[] = {
    {.run = KitCloseChannels, .done = "All channels closed..", .failed = "Error closing sound channels..."},
    {.run = KitStopBackgroundPlay, .done = "Background playing stopped..", .failed = "Error stopping background play..."},
    {.run = KitClose, .done = "Midas system succesfully shut down..", .failed = "Error closing down MIDAS system..."},
};

void Report(bool ok, const char* done, const char* failed) {
  if (ok) {
    LogPrintf("%s", done);
    return;
  }
  LogPrintf("%s", failed);
  LogKitError();
}

}  // namespace

void SoundStartUp() {
  LogPrintf("***** BRINGING UP SOUND SYSTEM *****");
  KitSetDeviceLostHandler(LogDeviceLost);
  if (SoundOn() && !KitStartup()) SwitchToNoSound("Error initalizing midas sound system - switching to no-sound");
  if (SoundOn()) {
    LogPrintf("Going for direct-sound...");
    if (!KitSetOption(KitOption::OutputWindow, reinterpret_cast<uintptr_t>(MainWindow)))
      SwitchToNoSound("Error initalizing dsound system - switching to no-sound");
  }
  if (SoundOn() && !KitSetOption(KitOption::PrimaryBufferMode, kPrimaryBufferMode))
    SwitchToNoSound("Error setting dsound primary buffer mode - switching to no-sound");
  if (SoundOn()) {
    kitInitialised = KitInit();
    if (!kitInitialised) SwitchToNoSound("Error initalizing sound system - switching to no-sound");
  }
  if (SoundOn()) KitStartBackgroundPlay(kDefaultPollingRate);  // the result is not looked at
  if (SoundOn()) {
    LogPrintf("Opening %i channels for sound", kChannels);
    if (!KitOpenChannels(kChannels)) {
      LogPrintf("Error opening %i sound device channels", kChannels);
      GoSilent();
    }
  }
  kitReady = SoundOn();
}

void SoundStartMenuMusic() {
  if (GlobalSettings.music != 0) StartMusic(kMenuMusicFile);
}

void SoundAllocateEffects() {
  if (GlobalSettings.sfx != 0) {
    if (KitAllocAutoEffectChannels(kEffectChannels)) {
      LogPrintf("Sucessfully allocated %i channels for soundeffects", kEffectChannels);
      effectChannels = true;
    } else {
      LogPrintf("Error initializing %i channels for sound effects!!", kEffectChannels);
      LogKitError();
      GlobalSettings.sfx = 0;
    }
  }
  LoadMenuSamples();
}

bool MusicCanSwitchOn() { return kitReady; }
bool EffectsCanSwitchOn() { return effectChannels; }

void SwitchMusic(bool on) {
  if (on == (GlobalSettings.music != 0) || (on && !kitReady)) return;
  if (on) {
    GlobalSettings.music = 1;
    StartMusic(kMenuMusicFile);
  } else {
    FadeOutMusic();
    GlobalSettings.music = 0;
  }
}

void SwitchEffects(bool on) {
  if (on == (GlobalSettings.sfx != 0) || (on && !effectChannels)) return;
  if (on) {
    GlobalSettings.sfx = 1;
    LoadMenuSamples();
  } else {
    FreeMenuSamples();
    GlobalSettings.sfx = 0;
  }
}

void FollowMusicVolume() {
  if (GlobalSettings.music != 0) SetMusicToItsVolume();
}

void SoundShutDown() {
  LogPrintf("Cleaning up Sound engine...");
  if (GlobalSettings.music != 0) {
    LogPrintf("Shutting down music...");
    FadeOutMusic();
  }
  Delay(kShutdownPauseMs);
  if (GlobalSettings.sfx != 0) {
    LogPrintf("Shutting down menu samples...");
    FreeMenuSamples();
    Report(KitFreeAutoEffectChannels(), "Channels for auto-effects released...",
           "Error releasing channels allocated for auto effects...");
  }
  if (!kitInitialised) return;
  for (const TakeDownStep& step : kTakeDownSteps) Report(step.run(), step.done, step.failed);
  kitInitialised = false;
}

void ResetSoundGlobals() {
  MusicModule = 0;
  MusicPlayHandle = 0;
  kitInitialised = false;
  kitReady = false;
  effectChannels = false;
  for (SampleSlot& slot : SampleSlots) slot = SampleSlot{};
}
