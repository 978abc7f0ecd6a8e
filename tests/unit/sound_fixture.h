// Sound fixtures written by the tests themselves: RIFF WAVE files, a tiny four-channel ProTracker
// module, a kit brought up in the test back end, and helpers that read a rendered mix.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_test.h"
#include "platform/system/system_test_mode.h"
#include "support/test_support.h"

namespace soundfixture {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutBe16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}
inline void PutText(std::vector<uint8_t>& out, const char* text) {
  for (const char* c = text; *c != 0; ++c) out.push_back(static_cast<uint8_t>(*c));
}

// A PCM WAVE file. `values` are the stored sample values, interleaved when stereo (8-bit files
// store them unsigned, 0 to 255).
inline std::vector<uint8_t> WaveBytes(const std::vector<int>& values, int channels = 1, int bits = 16,
                                      uint32_t rate = 22050) {
  const uint32_t bytesPerValue = static_cast<uint32_t>(bits / 8);
  const uint32_t dataBytes = static_cast<uint32_t>(values.size()) * bytesPerValue;
  std::vector<uint8_t> out;
  PutText(out, "RIFF");
  PutLe(out, 36 + dataBytes, 4);
  PutText(out, "WAVEfmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * bytesPerValue * static_cast<uint32_t>(channels), 4);
  PutLe(out, bytesPerValue * static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  PutText(out, "data");
  PutLe(out, dataBytes, 4);
  for (int value : values) PutLe(out, static_cast<uint32_t>(value), static_cast<int>(bytesPerValue));
  return out;
}

// `frames` mono 16-bit frames of one value.
inline std::vector<uint8_t> ConstantWave(size_t frames, int value = 16000) {
  return WaveBytes(std::vector<int>(frames, value));
}

// A ProTracker "M.K." module: one looping square-wave sample, notes on rows 0 and 2 of channel 0
// and a pattern break on row 3, so the song lasts 4 rows (0.48 s at speed 6, 125 BPM).
inline std::vector<uint8_t> ModBytes() {
  constexpr int kSampleWords = 32;
  std::vector<uint8_t> out(20, 0);  // title
  std::copy_n("ombrix test", 11, out.begin());
  for (int sample = 0; sample < 31; ++sample) {
    for (int i = 0; i < 22; ++i) out.push_back(0);
    const bool used = sample == 0;
    PutBe16(out, used ? kSampleWords : 0);  // length in words
    out.push_back(0);                       // finetune
    out.push_back(used ? 64 : 0);           // volume
    PutBe16(out, 0);                        // loop start
    PutBe16(out, used ? kSampleWords : 1);  // loop length
  }
  out.push_back(1);    // song length
  out.push_back(127);
  for (int i = 0; i < 128; ++i) out.push_back(0);
  PutText(out, "M.K.");
  std::vector<uint8_t> pattern(64 * 4 * 4, 0);
  auto cell = [&](int row, int channel, int sample, int period, int effect, int parameter) {
    uint8_t* at = &pattern[static_cast<size_t>((row * 4 + channel) * 4)];
    at[0] = static_cast<uint8_t>((sample & 0xF0) | (period >> 8));
    at[1] = static_cast<uint8_t>(period & 0xFF);
    at[2] = static_cast<uint8_t>(((sample & 0x0F) << 4) | effect);
    at[3] = static_cast<uint8_t>(parameter);
  };
  cell(0, 0, 1, 428, 0, 0);
  cell(2, 0, 1, 214, 0, 0);
  cell(3, 0, 0, 0, 0xD, 0);
  out.insert(out.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < 2 * kSampleWords; ++i) out.push_back(i < kSampleWords ? 0x60 : 0xA0);
  return out;
}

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
