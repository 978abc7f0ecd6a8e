// SPDX-License-Identifier: GPL-2.0-or-later
// What the sound kit's own files share: its state, its errors, the device and the test back end.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/sound/sound_kit_mixer.h"
#include "platform/sound/sound_kit_headless.h"

namespace kit::internal {

enum KitError {
  kOk,
  kNotRunning,
  kAlreadyRunning,
  kFileNotFound,
  kInvalidWave,
  kInvalidModule,
  kNoFreeChannel,
  kInvalidHandle,
  kDeviceFailed,
  kOutOfMemory,
  kInvalidArgument,
  kChannelsNotOpen,
  kChannelsAlreadyOpen,
  kNoEffectChannels,
  kEffectChannelsAllocated,
  kBackgroundState,
  kRefusedByTest,
  kErrorCount
};

struct Playing {
  bool music = false;
};

struct State {
  bool started = false;
  bool running = false;
  bool background = false;
  int channels = 0;
  int effectChannels = 0;
  int lastError = kOk;
  std::map<uint32_t, std::shared_ptr<const SampleData>> samples;
  std::map<uint32_t, std::vector<uint8_t>> modules;
  std::map<uint32_t, Playing> playings;  // every playing given, ended ones included
  std::unique_ptr<Mixer> mixer;
  bool deviceLost = false;  // the device went away: the kit mixes on its own clock, into nothing
  uint64_t lostClockMs = 0;
  uint64_t lostCarry = 0;   // milliseconds times the rate, not yet a whole frame
};
State& Kit();

// Records the error and returns false, for `return Fail(...)`.
bool Fail(int error);
// The checks most operations begin with: the clock catch-up, the test switch, a running kit.
bool Ready(soundkittest::Op op);
// Before every operation: notices a lost device and brings the mix up to the clock (test mode's
// virtual clock, or the real clock once the device is lost).
void BeforeOperation();
// The mix frame that a playing started now begins on and that a status read now looks at: the
// device mixes a buffer ahead, so this runs ahead of the mix by the time since its last buffer.
uint64_t StartFrame(const Mixer& mixer);
// Mixes `frames` frames into nothing (music not rendered), or into `capture` when given.
void AdvanceMix(uint64_t frames, std::vector<int16_t>* capture);
// A new handle; never the same twice in a run.
uint32_t NewHandle();

// A whole sound file (at most 64 MiB); false with `*error` set when it cannot be read.
bool ReadSoundFile(const char* gameName, std::vector<uint8_t>* bytes, int* error);
// The WAVE loader: null with `*error` set when the file is missing or not a WAVE file we read.
std::shared_ptr<SampleData> LoadWave(const char* gameName, bool loop, int* error);

// SDL's audio device: Open returns the device's rate (0 on failure) and leaves it paused.
int OpenDevice(Mixer* (*mixerSource)());
void CloseDevice();
// The system's sound library says nothing on the terminal (called by OpenDevice before SDL opens it;
// the kit logs a failed device once itself).
void QuietSoundLibrary();
bool DeviceGone();           // SDL has disabled the open device (removed mid-run)
void DetachDevice();         // from now on the device gets silence and the mixer is left alone
uint64_t DeviceStartFrame(const Mixer& mixer);  // under the device lock
uint64_t RealClockMs();
void PauseDevice(bool paused);
void HoldDevice(bool held);  // the pause: the device plays on while the kit holds its mixer; survives reopening
bool DeviceHeld();
void LockDevice();
void UnlockDevice();
void TapCallback(const int16_t* frames, size_t count);  // test hook, from the callback

// The headless back end's own.
void ResetTestBackEnd();
bool MixWatched();                                 // a test watches everything mixed
void WatchMix(const int16_t* frames, size_t count);

// The kit's back end: its output and what the tests switch and record. Real: SDL's audio device
// (sound_kit_device.cpp). Headless: the rendered mix on the virtual clock, the failure switches and
// the record of plays (sound_kit_headless.cpp). Test mode's Install and Remove choose it.
struct BackEnd {
  // KitInit: opens the output at the rate it runs at, paused; 0 fails the init (kDeviceFailed).
  // Real: SDL's device, pulling the mix from `mixerSource` on its own thread. Headless: 44100, no device.
  int (*open)(Mixer* (*mixerSource)());
  // Before every operation: true once the output has gone away (real: SDL stopped the device;
  // headless: soundkittest::RemoveDevice). The kit then plays on into nothing.
  bool (*outputGone)();
  // The kit noticed the loss (once): real detaches the device and starts its own clock.
  void (*outputLost)();
  // Before every operation, after the loss check: brings the mix up to the clock. Real: only once
  // the device is lost (its own clock). Headless: the virtual time passed since the last operation.
  void (*catchUp)();
  // The mix frame a playing started now begins on and a status read now looks at.
  uint64_t (*startFrame)(const Mixer& mixer);
  // True while a test switch makes the operation fail (kRefusedByTest). Real: never.
  bool (*refused)(soundkittest::Op op);
  // Background play starts: the headless clock counts from now. Real: nothing.
  void (*primeClock)();
  // The record of plays (soundkittest::Plays) and the virtual clock's status-poll step; real: nothing.
  void (*noteLoad)(uint32_t sample, const char* fileName);
  void (*notePlay)(uint32_t playing, uint32_t sample, uint32_t rate, int volume);
  void (*noteEnded)(const std::vector<Mixer::Voice>& voices, size_t first);
  void (*notePlayingPoll)();
};
extern const BackEnd kReal;
extern const BackEnd kHeadless;
const BackEnd& Installed();
void UseHeadless(bool headless);  // test mode's Install and Remove (signed up by the loop's start-up)
// Test mode's reset, on every Install and Remove: the kit taken down, whatever a test left behind.
void ResetForTests();

// Removes the mixer's finished playings (their handles stay known, as ended playings).
void ReapFinished(std::vector<Mixer::Voice>& graveyard);

// Runs `work` on the mixer under the device lock, after removing finished playings (whose
// resources are freed after the lock is released).
template <typename Work>
auto WithMixer(Work work) {
  std::vector<Mixer::Voice> graveyard;
  LockDevice();
  ReapFinished(graveyard);
  auto result = work(*Kit().mixer);
  UnlockDevice();
  return result;
}

}  // namespace kit::internal
