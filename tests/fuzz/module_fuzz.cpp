// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the sound kit's music: any file bytes loaded as a module, played looping or not at a
// volume from the input, mixed for a moment, stopped and freed.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "kit_fuzz_support.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_headless.h"
#include "support/sound_files.h"

namespace {

using fuzzsupport::Bytes;

constexpr const char* kFileName = "data\\tune.mod";
constexpr const char* kHostName = "data/tune.mod";
constexpr size_t kRenderFrames = 4000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Join;
  fuzzsupport::PrepareRun(argc, argv, {
      Join(Bytes{1, 64}, soundfiles::ModBytes()),
      Join(Bytes{0, 20}, soundfiles::ModBytes()),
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
