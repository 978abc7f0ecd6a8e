// SPDX-License-Identifier: GPL-2.0-or-later
// Sound start-up and shutdown, the shared music handles and the menu's sounds and music.
#pragma once

#include "platform/sound/sound_kit.h"

// The one music module loaded at a time and its play handle.
extern KitModule MusicModule;
extern KitPlayHandle MusicPlayHandle;

constexpr int kMusicVolume = 25;  // of the kit's 0 to 64
constexpr const char* kMenuMusicFile = "data\\data014.pxd";
constexpr const char* kGameMusicFile = "data\\data015.pxd";

// Start-up steps 1 to 7: bring the kit up as far as the channels; failures switch to no-sound.
void SoundStartUp();
// Step 8: the menu music, when music is on.
void SoundStartMenuMusic();
// Step 9: the effect channels (when sfx is on), then LoadMenuSamples.
void SoundAllocateEffects();
// The shutdown chain.
void SoundShutDown();

void LoadMenuSamples();
void FreeMenuSamples();
void PlayMenuSample(int slot, int rate);
void FadeOutMusic();

// The options screen's switches while the run goes on. Music can come on when the kit is up, effects
// when their channels are; otherwise only the next start has them. Off stops at once.
bool MusicCanSwitchOn();
bool EffectsCanSwitchOn();
void SwitchMusic(bool on);
void SwitchEffects(bool on);
// The playing music takes the player's music volume at once.
void FollowMusicVolume();

// Puts the sound subsystem's state back to its load-time values (tests).
void ResetSoundGlobals();
