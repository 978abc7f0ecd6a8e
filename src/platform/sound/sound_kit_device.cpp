// The kit's real output: SDL's audio device, pulling the mix on SDL's audio thread.
#include <SDL.h>

#include "platform/sound/sound_kit_internal.h"

namespace kitinternal {
namespace {

constexpr int kWantedRate = 44100;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms at 44100 Hz

struct Device {
  SDL_AudioDeviceID id = 0;
  bool subsystem = false;
  Mixer* (*mixerSource)() = nullptr;
  bool paused = true;
};
Device device;
bool held = false;  // see HoldDevice

void ApplyPause() {
  if (device.id != 0) SDL_PauseAudioDevice(device.id, device.paused || held ? 1 : 0);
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
  TapCallback(out, frames);
}

}  // namespace

int OpenDevice(Mixer* (*mixerSource)()) {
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
  return obtained.freq;
}

void CloseDevice() {
  if (device.id != 0) SDL_CloseAudioDevice(device.id);
  if (device.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = Device{};
}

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

}  // namespace kitinternal
