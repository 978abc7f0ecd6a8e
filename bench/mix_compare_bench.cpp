// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit's mix of 32 looping voices at mixed per-play rates into 44100 Hz stereo, beside
// realtime and beside SDL_mixer mixing the same samples on 32 channels.
//
// SDL_mixer mixes in its device callback, which SDL's dummy audio driver calls at the device's own
// pace. Its music hook runs first in that callback and its post-mix hook last, so the time between
// the two is the mix of the channels (the hook itself adds nothing: no music plays). Each such
// callback is one iteration, timed by hand and scaled to the frames our side mixes per iteration.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "compare.h"
#include "platform/sound/sound_kit_mixer.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kVoices = 32;
constexpr size_t kFrames = 1024;  // frames per iteration, the device buffer both sides fill
constexpr std::array<int, 5> kRates = {11025, 22050, 32000, 44100, 8000};

// How many times faster than realtime the mix runs depends on the machine alone: it is a figure of
// its own ("mix_32_voices_1024_frames", 1024 frames are 23.2 ms of sound), and the goal is the row
// against SDL_mixer mixing the same voices in the same run.
OMBRIX_COMPARISON({"mix_32_voices_sdl_mixer", "SDL_mixer, 32 chunks on 32 channels", bench::Goal::kSpeedAtLeast, 1.5});

// Half a second of a tone with some roughness, mono, at the rate it is played at.
std::vector<int16_t> Tone(int rate) {
  std::vector<int16_t> frames(static_cast<size_t>(rate / 2));
  for (size_t i = 0; i < frames.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    frames[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 440 * t) + 3000 * std::sin(2 * M_PI * 1330 * t) +
                                     static_cast<double>(static_cast<int>((i * 2654435761u) >> 20) % 1000 - 500));
  }
  return frames;
}

int RateOf(int voice) { return kRates[static_cast<size_t>(voice) % kRates.size()]; }

void MixOurs(benchmark::State& state) {
  Mixer mixer(kOutputRate);
  mixer.SetEffectChannels(kVoices);
  std::vector<std::shared_ptr<const SampleData>> samples;
  for (int rate : kRates) {
    auto sample = std::make_shared<SampleData>();
    sample->frames = Tone(rate);
    sample->loop = true;
    samples.push_back(sample);
  }
  for (int i = 0; i < kVoices; ++i) {
    if (!mixer.PlaySample(static_cast<uint32_t>(i + 1), 1, samples[static_cast<size_t>(i) % kRates.size()], 1,
                          static_cast<uint32_t>(RateOf(i)), 32, 0)) {
      state.SkipWithError("a voice did not start");
      return;
    }
  }
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFrames));
}

// A mono 16-bit WAV file in memory, for SDL_mixer to load and convert to the device's format.
std::vector<uint8_t> Wav(const std::vector<int16_t>& frames, int rate) {
  const auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(frames.size() * 2);
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate * 2));
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, dataBytes);
  for (int16_t f : frames) put16(b, static_cast<uint16_t>(f));
  return b;
}

// What the two hooks see of one callback of SDL_mixer's device.
struct CallbackTimes {
  std::mutex lock;
  std::chrono::steady_clock::time_point start;
  double seconds = 0;   // the mix of the latest callback
  int frames = 0;       // its length
  uint64_t count = 0;   // callbacks timed so far
};
CallbackTimes g_callbacks;

void MixStarts(void*, Uint8*, int) {
  std::lock_guard<std::mutex> hold(g_callbacks.lock);
  g_callbacks.start = std::chrono::steady_clock::now();
}

void MixEnds(void*, Uint8*, int bytes) {
  const auto end = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> hold(g_callbacks.lock);
  g_callbacks.seconds = std::chrono::duration<double>(end - g_callbacks.start).count();
  g_callbacks.frames = bytes / 4;
  ++g_callbacks.count;
}

void MixSdlMixer(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, 2, static_cast<int>(kFrames), nullptr, 0) != 0) {
    state.SkipWithError("SDL_mixer did not open the dummy audio device");
    return;
  }
  Mix_AllocateChannels(kVoices);
  std::vector<Mix_Chunk*> chunks;
  for (int rate : kRates) {
    const std::vector<uint8_t> file = Wav(Tone(rate), rate);
    chunks.push_back(Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
  }
  Mix_Volume(-1, MIX_MAX_VOLUME / 2);
  for (int i = 0; i < kVoices; ++i) Mix_PlayChannel(i, chunks[static_cast<size_t>(i) % kRates.size()], -1);
  Mix_HookMusic(MixStarts, nullptr);
  Mix_SetPostMix(MixEnds, nullptr);
  // A callback already under way when the hooks went in has no start time: count from the next.
  uint64_t seen = 0;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(g_callbacks.lock);
      if (seen == 0) seen = g_callbacks.count + 1;
      if (g_callbacks.count > seen) break;
    }
    SDL_Delay(1);
  }
  {
    std::lock_guard<std::mutex> hold(g_callbacks.lock);
    seen = g_callbacks.count;
  }
  for (auto _ : state) {
    double seconds = 0;
    int frames = 0;
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(g_callbacks.lock);
        if (g_callbacks.count != seen) {
          seen = g_callbacks.count;
          seconds = g_callbacks.seconds;
          frames = g_callbacks.frames;
          break;
        }
      }
      SDL_Delay(1);
    }
    state.SetIterationTime(frames > 0 ? seconds * static_cast<double>(kFrames) / frames : seconds);
  }
  Mix_HookMusic(nullptr, nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFrames));
}

}  // namespace

BENCHMARK(MixOurs)->Name("mix_32_voices_1024_frames");
BENCHMARK(MixOurs)->Name("mix_32_voices_sdl_mixer/ours");
BENCHMARK(MixSdlMixer)->Name("mix_32_voices_sdl_mixer/peer")->UseManualTime()->Iterations(40);
