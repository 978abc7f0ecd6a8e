// What the sound kit's own files share: its state, its errors, the device and the test back end.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/sound/sound_kit_mixer.h"
#include "platform/sound/sound_kit_test.h"

namespace kitinternal {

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

// The test back end.
bool Refused(soundkittest::Op op);        // test mode and that switch set
void TestCatchUp();                       // test mode: catches up with the virtual clock
bool TestDeviceRemoved();                 // the test switch that takes the device away
uint64_t TestStartFrame(const Mixer& mixer);
void PrimeClock();                        // background play starts: the clock counts from now
void NotePlayingPoll();                   // a status query found its sound still playing
void ResetTestBackEnd();
// Test mode: the record of what the game played (see soundkittest::Plays).
void NoteLoad(uint32_t sample, const char* fileName);
void NotePlay(uint32_t playing, uint32_t sample, uint32_t rate, int volume);
void NoteEnded(const std::vector<Mixer::Voice>& voices, size_t first);
bool MixWatched();                                 // a test watches everything mixed
void WatchMix(const int16_t* frames, size_t count);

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

}  // namespace kitinternal
