// SPDX-License-Identifier: GPL-2.0-or-later
// The mixer's cost: one device buffer of stereo output with every effect channel busy, resampling,
// and beside it a plain add of chunks already in the output's format, the way a mixer that converts
// at load time works.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/sound_kit_mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kDeviceFrames = 1024;
// The game's own rates, the output rate and a few around it.
constexpr uint32_t kMixedRates[] = {22025, 11025, 44100, 22050, 11000, 48000, 8000, 32000};

std::shared_ptr<const SampleData> LongSample(int channels, size_t frames = kRate) {
  auto sample = std::make_shared<SampleData>();
  sample->channels = channels;
  sample->loop = true;  // keeps the voices busy however long the benchmark runs
  sample->frames.resize(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < sample->frames.size(); ++i) sample->frames[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
  return sample;
}

// Frames per second of output, and how many times faster than the output plays.
void CountFrames(benchmark::State& state) {
  const auto frames = static_cast<double>(state.iterations()) * kDeviceFrames;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kDeviceFrames));
  state.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

void BM_MixEffectChannels(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  Mixer mixer(kRate);
  mixer.SetEffectChannels(voices);
  const auto sample = LongSample(channels);
  for (int i = 0; i < voices; ++i) mixer.PlaySample(static_cast<uint32_t>(i + 1), 100, sample, 100, 22025, 40, 0);
  std::vector<int16_t> out(2 * kDeviceFrames);
  for (auto _ : state) {
    mixer.Mix(out.data(), kDeviceFrames);
    benchmark::DoNotOptimize(out.data());
  }
  CountFrames(state);
}
BENCHMARK(BM_MixEffectChannels)->Args({1, 1})->Args({6, 1})->Args({6, 2});

// Every channel busy, each playing at its own rate, volume and panning; mono, stereo or both
// (range 1 is 1, 2, or 3 for alternating). The samples are short enough to wrap often.
void BM_MixMixedRates(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  Mixer mixer(kRate);
  mixer.SetEffectChannels(voices);
  const auto mono = LongSample(1, 7000);
  const auto stereo = LongSample(2, 9000);
  for (int i = 0; i < voices; ++i) {
    const bool isStereo = channels == 2 || (channels == 3 && i % 2 == 1);
    mixer.PlaySample(static_cast<uint32_t>(i + 1), 100, isStereo ? stereo : mono, 100,
                     kMixedRates[static_cast<size_t>(i) % std::size(kMixedRates)], 16 + i % 48, i % 129 - 64);
  }
  std::vector<int16_t> out(2 * kDeviceFrames);
  for (auto _ : state) {
    mixer.Mix(out.data(), kDeviceFrames);
    benchmark::DoNotOptimize(out.data());
  }
  CountFrames(state);
}
BENCHMARK(BM_MixMixedRates)->Args({32, 1})->Args({32, 2})->Args({32, 3});

// The reference: chunks already at the output's rate and format, each scaled by its volume (of 128)
// and added with saturation into the buffer, one chunk after another.
void BM_ReferenceAddChunks(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  std::vector<std::vector<int16_t>> chunks;
  for (int i = 0; i < voices; ++i) {
    std::vector<int16_t> chunk(2 * static_cast<size_t>(kRate));
    for (size_t s = 0; s < chunk.size(); ++s) chunk[s] = static_cast<int16_t>((s * (37 + i)) % 20000 - 10000);
    chunks.push_back(std::move(chunk));
  }
  std::vector<int16_t> out(2 * kDeviceFrames);
  size_t position = 0;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), int16_t{0});
    for (int i = 0; i < voices; ++i) {
      const int16_t* source = chunks[static_cast<size_t>(i)].data() + 2 * position;
      const int volume = 16 + i % 48;
      for (size_t s = 0; s < out.size(); ++s) {
        const int sum = out[s] + source[s] * volume / 128;
        out[s] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
      }
    }
    position = (position + kDeviceFrames) % (kRate - kDeviceFrames);
    benchmark::DoNotOptimize(out.data());
  }
  CountFrames(state);
}
BENCHMARK(BM_ReferenceAddChunks)->Arg(32);

}  // namespace
