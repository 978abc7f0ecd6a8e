// SPDX-License-Identifier: GPL-2.0-or-later
// Sound fixtures: RIFF WAVE files and a tiny four-channel ProTracker module from the writers, a kit
// brought up in the test back end, and helpers that read a rendered mix.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_headless.h"
#include "platform/core/core_test_mode.h"
#include "support/sound_files.h"
#include "support/test_support.h"
#include "writers/wave_writer.h"

namespace soundfixture {

// `frames` mono 16-bit frames of one value.
inline std::vector<uint8_t> ConstantWave(size_t frames, int value = 16000) {
  return wavewriter::Encode(std::vector<int32_t>(frames, value));
}

using soundfiles::ModBytes;

// Frames of a rendered interleaved stereo mix.
inline size_t Frames(const std::vector<int16_t>& mix) { return mix.size() / 2; }

// The largest absolute value in frames [from, to) of the mix (both channels).
inline int Peak(const std::vector<int16_t>& mix, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, Frames(mix));
  int peak = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i) peak = std::max(peak, std::abs(static_cast<int>(mix[i])));
  return peak;
}

// One past the last frame with any sound, 0 for a silent mix.
inline size_t AudibleFrames(const std::vector<int16_t>& mix) {
  for (size_t frame = Frames(mix); frame > 0; --frame)
    if (mix[2 * frame - 2] != 0 || mix[2 * frame - 1] != 0) return frame;
  return 0;
}

}  // namespace soundfixture

// The test back end installed in a scratch directory with a "data" folder.
class SoundKitTest : public ::testing::Test {
 protected:
  // Starts the kit, opens 32 channels and allocates `effectChannels` effect channels.
  static void BringUp(int effectChannels = 6) {
    ASSERT_TRUE(KitStartup());
    ASSERT_TRUE(KitInit());
    ASSERT_TRUE(KitStartBackgroundPlay(0));
    ASSERT_TRUE(KitOpenChannels(32));
    if (effectChannels > 0) {
      ASSERT_TRUE(KitAllocAutoEffectChannels(effectChannels));
    }
  }
  // Writes a file under the scratch directory; `name` as the game writes it ("data\x.pxd").
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    testsupport::WriteFile(scratch_.Path() / path, bytes);
  }
  KitSample LoadWave(const std::vector<uint8_t>& bytes, const char* name = "data\\sample.wav") {
    Write(name, bytes);
    return KitLoadWaveSample(name, false);
  }
  static std::string LastError() { return KitErrorMessage(KitLastError()); }

  testsupport::ScratchDir scratch_;
  testmode::Scope testMode_;
};
