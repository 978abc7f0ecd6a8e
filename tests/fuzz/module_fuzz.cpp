// Fuzzes the sound kit's music: any file bytes loaded as a module, played looping or not at a
// volume from the input, mixed for a moment, stopped and freed.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "kit_fuzz_support.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_test.h"

namespace {

using fuzzsupport::Bytes;

constexpr const char* kFileName = "data\\tune.mod";
constexpr const char* kHostName = "data/tune.mod";
constexpr size_t kRenderFrames = 4000;

void PutBe16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// A four-channel ProTracker module: one looping square-wave sample, two notes and a pattern break.
Bytes ModBytes() {
  constexpr int kSampleWords = 32;
  Bytes out(20, 'm');
  for (int sample = 0; sample < 31; ++sample) {
    out.insert(out.end(), 22, 0);
    const bool used = sample == 0;
    PutBe16(out, used ? kSampleWords : 0);
    out.push_back(0);
    out.push_back(used ? 64 : 0);
    PutBe16(out, 0);
    PutBe16(out, used ? kSampleWords : 1);
  }
  out.push_back(1);
  out.push_back(127);
  out.insert(out.end(), 128, 0);
  fuzzsupport::PutText(out, "M.K.");
  Bytes pattern(64 * 4 * 4, 0);
  const auto cell = [&](int row, int sample, int period, int effect) {
    uint8_t* at = &pattern[static_cast<size_t>(row * 16)];
    at[0] = static_cast<uint8_t>((sample & 0xF0) | (period >> 8));
    at[1] = static_cast<uint8_t>(period & 0xFF);
    at[2] = static_cast<uint8_t>(((sample & 0x0F) << 4) | effect);
  };
  cell(0, 1, 428, 0);
  cell(2, 1, 214, 0);
  cell(3, 0, 0, 0xD);
  out.insert(out.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < 2 * kSampleWords; ++i) out.push_back(i < kSampleWords ? 0x60 : 0xA0);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Join;
  fuzzsupport::PrepareRun(argc, argv, {
      Join(Bytes{1, 64}, ModBytes()),
      Join(Bytes{0, 20}, ModBytes()),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input input(data, size);
  const bool loop = input.Byte() & 1;
  const int volume = input.Range(0, 65);
  fuzzsupport::InWorkDir inWorkDir;
  fuzzsupport::WriteBytes(kHostName, input.Rest(), input.RestSize());
  fuzzsupport::KitSession kit;
  if (!kit.Up()) return 0;
  const KitModule module = KitLoadModule(kFileName);
  if (module == 0) return 0;
  const KitPlayHandle playing = KitPlayModule(module, loop);
  KitSetMusicVolume(playing, volume);
  fuzzsupport::KitSession::RenderSome(kRenderFrames);
  KitStopModule(playing);
  KitFreeModule(module);
  return 0;
}
