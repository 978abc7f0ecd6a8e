// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit: tracker music through libopenmpt and WAVE samples on effect channels, mixed into
// SDL's audio device on SDL's audio thread. Called from the main thread only.
// Results: true on success, or a handle that is 0 on failure. Handles are never reused in a run;
// any operation on a handle that was freed or never given reports failure. A playing that has
// ended (or lost its channel) is still a playing: its status reads 0 and stopping it, or setting
// its volume, succeeds and does nothing. Freeing a sample never cuts its playings short.
#pragma once
#include <cstdint>

#include "platform/core/core_window.h"

using KitModule = uint32_t;
using KitSample = uint32_t;
using KitPlayHandle = uint32_t;

constexpr uint32_t kKitAnyEffectChannel = 65535;
constexpr int kKitMaxVolume = 64;

enum class KitOption { OutputWindow, PrimaryBufferMode };

bool KitStartup();
bool KitSetOption(KitOption option, uintptr_t value);  // accepted; no effect here
bool KitInit();                                       // opens the audio device
bool KitStartBackgroundPlay(uint32_t pollingRate);    // 0: default
bool KitOpenChannels(int channels);
bool KitAllocAutoEffectChannels(int channels);
KitModule KitLoadModule(const char* fileName);        // XM, S3M, IT, MOD
KitPlayHandle KitPlayModule(KitModule module, bool loop);
bool KitSetMusicVolume(KitPlayHandle playing, int volume);
bool KitStopModule(KitPlayHandle playing);
bool KitFreeModule(KitModule module);
KitSample KitLoadWaveSample(const char* fileName, bool loop);
KitPlayHandle KitPlaySample(KitSample sample, uint32_t channel, int priority, uint32_t rate, int volume, int panning);
int KitSamplePlayStatus(KitPlayHandle playing);      // 1 while it sounds
bool KitStopSample(KitPlayHandle playing);
bool KitFreeSample(KitSample sample);
bool KitFreeAutoEffectChannels();
bool KitCloseChannels();
bool KitStopBackgroundPlay();
bool KitClose();
// Called once, on the main thread during a kit call, when the audio device goes away mid-run; the
// kit then plays on silently and keeps time, so playings still end when they should.
void KitSetDeviceLostHandler(void (*handler)());
int KitLastError();
// Not a game operation: the platform holds the output while the program is paused. The device
// stays silent (and in test mode the mix does not advance with the virtual clock) until released.
void KitHoldOutput(bool hold);
const char* KitErrorMessage(int errorCode);
