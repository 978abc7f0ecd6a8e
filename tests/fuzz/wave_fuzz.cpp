// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the sound kit's WAVE loader: any file bytes loaded as a sample, looping or not, played at
// a rate, volume and panning from the input, mixed for a moment, stopped and freed.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "kit_fuzz_support.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_headless.h"

namespace {

using fuzzsupport::Bytes;

constexpr const char* kFileName = "data\\sample.wav";
constexpr const char* kHostName = "data/sample.wav";
// The game plays at these rates; the last two are the mixer's extremes.
constexpr uint32_t kRates[] = {11025, 22050, 44100, 8000, 1, 4000000};
constexpr size_t kRenderFrames = 3000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Join;
  using fuzzsupport::WaveBytes;
  fuzzsupport::PrepareRun(argc, argv, {
      Join(Bytes{0, 1, 64, 64}, WaveBytes(400, 1, 16, 22050)),
      Join(Bytes{1, 0, 40, 0}, WaveBytes(300, 2, 8, 11025)),
      Join(Bytes{0, 2, 64, 128}, WaveBytes(50, 1, 8, 44100)),
      Join(Bytes{1, 5, 10, 20}, WaveBytes(200, 3, 16, 8000)),
      Join(Bytes{0, 4, 64, 70}, WaveBytes(1, 2, 32, 22050)),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input input(data, size);
  const bool loop = input.Byte() & 1;
  const uint32_t rate = kRates[input.Byte() % std::size(kRates)];
  const int volume = input.Range(0, 65);
  const int panning = input.Range(-64, 129);
  fuzzsupport::InWorkDir inWorkDir;
  fuzzsupport::WriteBytes(kHostName, input.Rest(), input.RestSize());
  fuzzsupport::KitSession kit;
  if (!kit.Up()) return 0;
  const KitSample sample = KitLoadWaveSample(kFileName, loop);
  if (sample == 0) return 0;
  const KitPlayHandle playing = KitPlaySample(sample, kKitAnyEffectChannel, 1, rate, volume, panning);
  fuzzsupport::KitSession::RenderSome(kRenderFrames);
  KitSamplePlayStatus(playing);
  KitStopSample(playing);
  KitFreeSample(sample);
  return 0;
}
