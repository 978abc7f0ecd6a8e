// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit's life cycle (start-up, init, background play, channels, close), its handles and
// its last error with the table of error texts.
#include "platform/sound/sound_kit.h"

#include <algorithm>

#include "platform/sound/sound_kit_internal.h"
#include "platform/core/core_test_mode.h"

namespace kit::internal {
namespace {

using soundkittest::Op;

constexpr int kMaxChannels = 32;

constexpr const char* kErrorTexts[kErrorCount] = {
    "OK",
    "Sound kit not running",
    "Sound kit already running",
    "File not found",
    "Invalid WAVE file",
    "Invalid module file",
    "No free channel",
    "Invalid handle",
    "Audio device could not be opened",
    "Out of memory",
    "Invalid argument",
    "Channels not open",
    "Channels already open",
    "No effect channels allocated",
    "Effect channels already allocated",
    "Background play not in that state",
    "Refused by test switch",
};

State state;
uint32_t lastHandle = 0;  // deliberately never reset: handles stay unique for the whole process
void (*deviceLostHandler)() = nullptr;
constexpr size_t kAdvanceChunkFrames = 4096;
// A clock jump longer than this is not mixed beyond it (no sound of the game lasts that long).
constexpr uint64_t kMaxAdvanceFrames = 600ull * 44100;

Mixer* CurrentMixer() { return state.mixer.get(); }

// Frees everything the kit holds and puts it back to "never started".
void TearDown() {
  CloseDevice();
  state = State{};
}

// Once the device is gone the kit keeps time itself, so playings still end when they should.
void WatchDevice() {
  if (!state.running || state.deviceLost) return;
  if (!Installed().outputGone()) return;
  state.deviceLost = true;
  Installed().outputLost();
  if (deviceLostHandler != nullptr) deviceLostHandler();
}

}  // namespace

// The test back end's reset also takes the kit down, whatever a test left behind.
void ResetForTests() {
  TearDown();
  HoldDevice(false);
  ResetTestBackEnd();
  deviceLostHandler = nullptr;
}

State& Kit() { return state; }

bool Fail(int error) {
  state.lastError = error;
  return false;
}

uint32_t NewHandle() { return ++lastHandle; }

void ReapFinished(std::vector<Mixer::Voice>& graveyard) {
  const size_t first = graveyard.size();
  state.mixer->Reap(graveyard);
  Installed().noteEnded(graveyard, first);
}

void BeforeOperation() {
  WatchDevice();
  Installed().catchUp();
}

uint64_t StartFrame(const Mixer& mixer) { return Installed().startFrame(mixer); }

void AdvanceMix(uint64_t frames, std::vector<int16_t>* capture) {
  frames = std::min(frames, kMaxAdvanceFrames);
  static std::vector<int16_t> chunk(2 * kAdvanceChunkFrames);
  while (frames > 0) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(frames, kAdvanceChunkFrames));
    const bool busy = WithMixer([&](Mixer& mixer) {
      if (!mixer.Busy()) {
        // Nothing sounds: the rest is silence.
        mixer.Pass(static_cast<size_t>(frames));
        return false;
      }
      mixer.Mix(chunk.data(), count, capture != nullptr || MixWatched());
      return true;
    });
    if (busy) WatchMix(chunk.data(), count);
    if (!busy) {
      if (capture != nullptr) capture->insert(capture->end(), 2 * frames, 0);
      return;
    }
    if (capture != nullptr) capture->insert(capture->end(), chunk.begin(), chunk.begin() + 2 * count);
    frames -= count;
  }
}

// The checks most operations begin with.
bool Ready(Op op) {
  BeforeOperation();
  if (Installed().refused(op)) return Fail(kRefusedByTest);
  if (!state.running) return Fail(kNotRunning);
  return true;
}

}  // namespace kit::internal

using namespace kit::internal;

bool KitStartup() {
  BeforeOperation();
  if (Installed().refused(Op::Startup)) return Fail(kRefusedByTest);
  if (state.started) return Fail(kAlreadyRunning);
  state.started = true;
  return true;
}

bool KitSetOption(KitOption option, uintptr_t) {
  BeforeOperation();
  if (Installed().refused(option == KitOption::OutputWindow ? Op::WindowOption : Op::PrimaryBufferOption))
    return Fail(kRefusedByTest);
  if (!state.started) return Fail(kNotRunning);
  if (state.running) return Fail(kAlreadyRunning);
  return true;
}

bool KitInit() {
  BeforeOperation();
  if (Installed().refused(Op::Init)) return Fail(kRefusedByTest);
  if (!state.started) return Fail(kNotRunning);
  if (state.running) return Fail(kAlreadyRunning);
  const int rate = Installed().open(CurrentMixer);
  if (rate == 0) return Fail(kDeviceFailed);
  state.mixer = std::make_unique<Mixer>(rate);
  state.mixer->Hold(DeviceHeld());
  state.running = true;
  return true;
}

bool KitStartBackgroundPlay(uint32_t) {
  if (!Ready(Op::StartBackgroundPlay)) return false;
  if (state.background) return Fail(kBackgroundState);
  state.background = true;
  Installed().primeClock();
  PauseDevice(false);
  return true;
}

bool KitOpenChannels(int channels) {
  if (!Ready(Op::OpenChannels)) return false;
  if (state.channels != 0) return Fail(kChannelsAlreadyOpen);
  if (channels < 1 || channels > kMaxChannels) return Fail(kInvalidArgument);
  state.channels = channels;
  return true;
}

bool KitAllocAutoEffectChannels(int channels) {
  if (!Ready(Op::AllocEffectChannels)) return false;
  if (state.channels == 0) return Fail(kChannelsNotOpen);
  if (state.effectChannels != 0) return Fail(kEffectChannelsAllocated);
  if (channels < 1 || channels > state.channels) return Fail(kInvalidArgument);
  state.effectChannels = channels;
  WithMixer([channels](Mixer& mixer) {
    mixer.SetEffectChannels(channels);
    return true;
  });
  return true;
}

bool KitFreeAutoEffectChannels() {
  if (!Ready(Op::FreeEffectChannels)) return false;
  if (state.effectChannels == 0) return Fail(kNoEffectChannels);
  state.effectChannels = 0;
  WithMixer([](Mixer& mixer) {
    mixer.SetEffectChannels(0);
    return true;
  });
  return true;
}

// Closing the channels silences everything that plays on them, music included.
bool KitCloseChannels() {
  if (!Ready(Op::CloseChannels)) return false;
  if (state.channels == 0) return Fail(kChannelsNotOpen);
  state.channels = 0;
  state.effectChannels = 0;
  WithMixer([](Mixer& mixer) {
    mixer.SetEffectChannels(0);
    mixer.StopAll();
    return true;
  });
  return true;
}

bool KitStopBackgroundPlay() {
  if (!Ready(Op::StopBackgroundPlay)) return false;
  if (!state.background) return Fail(kBackgroundState);
  PauseDevice(true);
  state.background = false;
  return true;
}

bool KitClose() {
  BeforeOperation();
  if (Installed().refused(Op::Close)) return Fail(kRefusedByTest);
  if (!state.started) return Fail(kNotRunning);
  TearDown();
  return true;
}

void KitSetDeviceLostHandler(void (*handler)()) { deviceLostHandler = handler; }

int KitLastError() { return state.lastError; }

void KitHoldOutput(bool hold) {
  BeforeOperation();  // test mode: the mix catches up to this moment first
  HoldDevice(hold);
  if (state.mixer != nullptr) WithMixer([hold](Mixer& mixer) { mixer.Hold(hold); return true; });
}

const char* KitErrorMessage(int errorCode) {
  if (errorCode < 0 || errorCode >= kErrorCount) return "Unknown error";
  return kErrorTexts[errorCode];
}
