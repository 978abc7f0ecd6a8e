// The mixer's cost: one device buffer of stereo output with every effect channel busy, resampling.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kDeviceFrames = 1024;

std::shared_ptr<const SampleData> LongSample(int channels) {
  auto sample = std::make_shared<SampleData>();
  sample->channels = channels;
  sample->loop = true;  // keeps the voices busy however long the benchmark runs
  sample->frames.resize(static_cast<size_t>(kRate * channels));
  for (size_t i = 0; i < sample->frames.size(); ++i) sample->frames[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
  return sample;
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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kDeviceFrames));
}
BENCHMARK(BM_MixEffectChannels)->Args({1, 1})->Args({6, 1})->Args({6, 2});

}  // namespace
