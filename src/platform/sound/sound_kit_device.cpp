// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's real output: SDL's audio device, pulling the mix on SDL's audio thread.
#include <SDL.h>

#include <algorithm>

#include "platform/core/core_back_end.h"
#include "platform/sound/sound_kit_internal.h"

namespace kit::internal {
namespace {

constexpr int kWantedRate = 44100;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms at 44100 Hz

struct Device {
  SDL_AudioDeviceID id = 0;
  bool subsystem = false;
  Mixer* (*mixerSource)() = nullptr;
  bool paused = true;
  int rate = 0;
  uint64_t bufferFrames = 0;
  uint64_t lastMix = 0;  // performance counter at the end of the last callback, 0 before the first
};
Device device;
bool held = false;  // see HoldDevice

void ApplyPause() {
  // A hold leaves the device running: the mixer glides to silence and then gives only silence.
  if (device.id != 0) SDL_PauseAudioDevice(device.id, device.paused ? 1 : 0);
}

// SDL's audio thread. The main thread changes the mixer only under the device lock.
void Callback(void*, Uint8* stream, int bytes) {
  const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
  auto* out = reinterpret_cast<int16_t*>(stream);
  Mixer* mixer = device.mixerSource != nullptr ? device.mixerSource() : nullptr;
  if (mixer == nullptr) {
    SDL_memset(stream, 0, static_cast<size_t>(bytes));
    return;
  }
  mixer->Mix(out, frames);
  device.lastMix = SDL_GetPerformanceCounter();
  TapCallback(out, frames);
}

}  // namespace

int OpenDevice(Mixer* (*mixerSource)()) {
  QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  device.subsystem = true;
  device.mixerSource = mixerSource;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = Callback;
  SDL_AudioSpec obtained{};
  // The rate may differ (the mixer resamples to it); SDL converts any other difference.
  device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device.id == 0 || obtained.freq <= 0) {
    CloseDevice();
    return 0;
  }
  device.rate = obtained.freq;
  device.bufferFrames = obtained.samples;
  return obtained.freq;
}

void CloseDevice() {
  if (device.id != 0) SDL_CloseAudioDevice(device.id);
  if (device.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = Device{};
}

bool DeviceGone() { return device.id != 0 && SDL_GetAudioDeviceStatus(device.id) == SDL_AUDIO_STOPPED; }

void DetachDevice() {
  LockDevice();
  device.mixerSource = nullptr;
  UnlockDevice();
}

// The callback mixed up to the mixer's frame count; the device then plays that buffer while the
// next one waits to be mixed, so "now" lies that far into the next buffer.
uint64_t DeviceStartFrame(const Mixer& mixer) {
  const uint64_t mixed = mixer.MixedFrames();
  if (device.lastMix == 0 || device.rate == 0) return mixed;
  const uint64_t since = SDL_GetPerformanceCounter() - device.lastMix;
  const uint64_t frames = since * static_cast<uint64_t>(device.rate) / SDL_GetPerformanceFrequency();
  return mixed + mixer.FramesToCome(std::min(frames, device.bufferFrames));
}

uint64_t RealClockMs() { return SDL_GetTicks64(); }

void PauseDevice(bool paused) {
  device.paused = paused;
  ApplyPause();
}

void HoldDevice(bool hold) {
  held = hold;
  ApplyPause();
}

bool DeviceHeld() { return held; }

void LockDevice() {
  if (device.id != 0) SDL_LockAudioDevice(device.id);
}

void UnlockDevice() {
  if (device.id != 0) SDL_UnlockAudioDevice(device.id);
}

namespace {

void Lost() {
  DetachDevice();
  Kit().lostClockMs = RealClockMs();
}

// A lost device's time, kept by the kit itself.
void CatchUpLostDevice() {
  State& state = Kit();
  if (!state.deviceLost || state.mixer == nullptr || !state.background) return;
  const uint64_t now = RealClockMs();
  const uint64_t elapsed = now - state.lostClockMs;
  state.lostClockMs = now;
  if (DeviceHeld()) return;  // held: the time passes unheard, as on the device
  state.lostCarry += elapsed * static_cast<uint64_t>(state.mixer->OutputRate());
  AdvanceMix(state.lostCarry / 1000, nullptr);
  state.lostCarry %= 1000;
}

uint64_t StartFrameOnDevice(const Mixer& mixer) {
  return Kit().deviceLost ? mixer.MixedFrames() : DeviceStartFrame(mixer);
}

bool NeverRefused(soundkittest::Op) { return false; }
void Nothing() {}
void NoLoad(uint32_t, const char*) {}
void NoPlay(uint32_t, uint32_t, uint32_t, int) {}
void NoEnd(const std::vector<Mixer::Voice>&, size_t) {}

constinit BackEndSlot<BackEnd> installed{&kReal, &kHeadless};

}  // namespace

const BackEnd kReal{
    .open = OpenDevice,
    .outputGone = DeviceGone,
    .outputLost = Lost,
    .catchUp = CatchUpLostDevice,
    .startFrame = StartFrameOnDevice,
    .refused = NeverRefused,
    .primeClock = Nothing,
    .noteLoad = NoLoad,
    .notePlay = NoPlay,
    .noteEnded = NoEnd,
    .notePlayingPoll = Nothing,
};

const BackEnd& Installed() { return *installed; }

void UseHeadless(bool headless) { installed.UseHeadless(headless); }

}  // namespace kit::internal
