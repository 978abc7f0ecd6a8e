// SPDX-License-Identifier: GPL-2.0-or-later
// The mix around a held output (the pause) and around a sound stopped and started again at once:
// the shipped alarm and music and a loud synthetic tone, rendered and checked for clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sound/sound_kit_mixer.h"
#include "support/host_process.h"
#include "unit/sound_fixture.h"

using namespace soundfixture;

namespace {

namespace fs = std::filesystem;

constexpr size_t kRampFrames = soundkittest::kRenderRate * kMixerRampMs / 1000;

// The largest change between two consecutive frames, either channel.
int LargestStep(const std::vector<int16_t>& mix) {
  int largest = 0;
  for (size_t i = 2; i < mix.size(); ++i) largest = std::max(largest, std::abs(mix[i] - mix[i - 2]));
  return largest;
}

// What a glide of the ramp's length adds to a sound's own steps at most: its peak's share of a frame.
int GlideSlope(int peak) { return static_cast<int>(peak / kRampFrames) + 1; }

void Append(std::vector<int16_t>& mix, size_t frames) {
  const std::vector<int16_t> part = soundkittest::Render(frames);
  mix.insert(mix.end(), part.begin(), part.end());
}

// What sounds: a shipped sample at the game's rate and volume, a shipped module, or (no file) a
// loud looping tone.
struct Source {
  const char* name;
  const char* file;  // under the game's data folder; null: the tone
  bool music;
  uint32_t rate;
  int volume;
};
void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

// The tone: a full-scale 441 Hz sine, whose own steps are small, so any cut in it stands out.
std::vector<uint8_t> ToneWave() {
  std::vector<int32_t> values(44100);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<int32_t>(std::lrint(32000.0 * std::sin(2.0 * std::numbers::pi * 441.0 * i / 44100.0)));
  return wavewriter::Encode(values);
}

class GlideTest : public SoundKitTest {
 protected:
  void SetUp() override {
    BringUp();
    soundkittest::SetClockDriven(false);
  }
  void TearDown() override { KitHoldOutput(false); }
  // Starts the source; returns its playing.
  KitPlayHandle Start(const Source& source) {
    if (source.music) {
      const KitModule module = KitLoadModule(Game(source.file).c_str());
      EXPECT_NE(module, 0u) << source.file;
      const KitPlayHandle music = KitPlayModule(module, true);
      EXPECT_TRUE(KitSetMusicVolume(music, source.volume));
      return music;
    }
    if (sample_ == 0) {
      sample_ = source.file == nullptr ? LoadWave(ToneWave(), "data\\tone.wav")
                                       : KitLoadWaveSample(Game(source.file).c_str(), false);
      EXPECT_NE(sample_, 0u) << source.name;
    }
    return KitPlaySample(sample_, kKitAnyEffectChannel, 100, source.rate, source.volume, 0);
  }
  std::string Game(const char* file) {
    const std::string name = std::string("data\\") + file;
    if (!fs::exists(scratch_.Path() / "data" / file))
      fs::copy_file(fs::path(OMBRIX_GAME_DIR) / "data" / file, scratch_.Path() / "data" / file);
    return name;
  }
  KitSample sample_ = 0;
};

const Source kSources[] = {
    {"alarm", "data003.pxd", false, 11000, 40},
    {"voice", "data004.pxd", false, 22050, 64},
    {"menuMusic", "data014.pxd", true, 0, 25},
    {"gameMusic", "data015.pxd", true, 0, 25},
    {"tone", nullptr, false, 44100, 64},
};

// Where the pause falls (frames after the sound's start) and how long it holds the output.
constexpr size_t kPauseAt[] = {3000, 5111, 8820, 13000};
constexpr size_t kHeldFrames = 4410;
constexpr size_t kLength = 24000;

class HoldTest : public GlideTest, public ::testing::WithParamInterface<Source> {};

// The pause glides the output down and back up, holds nothing but silence, and the sound goes on
// from exactly where it was.
TEST_P(HoldTest, GlidesToSilenceAndBackWithoutLosingItsPlace) {
  const Source& source = GetParam();
  Start(source);
  std::vector<int16_t> reference;
  Append(reference, kLength);
  const int ownStep = LargestStep(reference);
  ASSERT_GT(Peak(reference), 1000) << "too quiet to show a click";
  for (size_t at : kPauseAt) {
    ASSERT_TRUE(KitClose());
    BringUp();
    soundkittest::SetClockDriven(false);
    sample_ = 0;
    Start(source);
    std::vector<int16_t> mix;
    Append(mix, at);
    KitHoldOutput(true);
    Append(mix, kHeldFrames);
    KitHoldOutput(false);
    Append(mix, kLength - kHeldFrames - at);
    EXPECT_LE(LargestStep(mix), ownStep + GlideSlope(Peak(reference))) << source.name << " paused at " << at;
    EXPECT_EQ(Peak(mix, at + kRampFrames, at + kHeldFrames), 0) << "the held output still sounds";
    // The voices moved on during both glides only: after them the mix is the reference, later.
    const size_t shift = kHeldFrames - kRampFrames;
    int worst = 0;
    for (size_t frame = at + kHeldFrames + kRampFrames; frame < Frames(mix); ++frame)
      for (size_t side = 0; side < 2; ++side)
        worst = std::max(worst, std::abs(mix[2 * frame + side] - reference[2 * (frame - shift) + side]));
    EXPECT_LE(worst, 1) << source.name << " paused at " << at << " did not go on from where it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, HoldTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

// The held time is not heard: a sound does not end while the output is held.
TEST_F(GlideTest, HeldTimeDoesNotCountAsHeard) {
  const KitPlayHandle playing = Start({"tone", nullptr, false, 88200, 64});  // half a second
  soundkittest::Render(11025);
  KitHoldOutput(true);
  soundkittest::Render(44100);
  EXPECT_EQ(KitSamplePlayStatus(playing), 1) << "the sound ended while nobody heard it";
  KitHoldOutput(false);
  soundkittest::Render(11025 - kRampFrames - 10);  // the glide down was heard, the glide up is
  EXPECT_EQ(KitSamplePlayStatus(playing), 1);
  soundkittest::Render(20);
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
}

// The mix's clock, which a sound's status and a new sound's start are read against, counts the
// glide down and no held frame; the device's buffer to come holds no more than the glide's rest.
TEST(MixerHold, TheClockCountsTheGlideAndNoHeldFrame) {
  Mixer mixer(soundkittest::kRenderRate);
  mixer.SetEffectChannels(1);
  auto sample = std::make_shared<SampleData>();
  sample->frames.assign(1000, 20000);
  sample->loop = true;
  ASSERT_TRUE(mixer.PlaySample(1, 1, sample, 100, 44100, 64, 0));
  std::vector<int16_t> out(2 * 2000);
  mixer.Hold(true);
  mixer.Mix(out.data(), 100);
  EXPECT_EQ(mixer.MixedFrames(), 100u);
  EXPECT_EQ(mixer.FramesToCome(1024), kRampFrames - 100);
  mixer.Mix(out.data(), 2000);
  EXPECT_EQ(mixer.MixedFrames(), kRampFrames);
  EXPECT_EQ(out[2 * (kRampFrames - 100) - 2], 0) << "the glide ends silent";
  EXPECT_EQ(Peak(out, kRampFrames - 100), 0);
  EXPECT_EQ(mixer.FramesToCome(1024), 0u);
  mixer.Pass(5000);
  EXPECT_EQ(mixer.MixedFrames(), kRampFrames);
  mixer.Hold(false);
  EXPECT_EQ(mixer.FramesToCome(1024), 1024u);
  mixer.Mix(out.data(), 2000);
  EXPECT_EQ(mixer.MixedFrames(), kRampFrames + 2000);
  EXPECT_EQ(out[0], std::lrint(20000.0 / kRampFrames)) << "back up from silence";
  EXPECT_EQ(Peak(out, kRampFrames), 20000);
}

// How the stops and starts follow each other: frames between a start and its stop, and between
// the stop and the next start (0: at once, as a key held through the alert does it).
struct RestartCase {
  const char* name;
  std::vector<size_t> played;
  std::vector<size_t> gaps;
};
void PrintTo(const RestartCase& restarts, std::ostream* out) { *out << restarts.name; }

class RestartTest : public GlideTest, public ::testing::WithParamInterface<std::tuple<Source, RestartCase>> {};

// A sound stopped and started again never ends the old playing without its glide, and the two
// together are never louder than the sound alone.
TEST_P(RestartTest, OldPlayingGlidesOutUnderTheNewOne) {
  const Source& source = std::get<0>(GetParam());
  const RestartCase& restarts = std::get<1>(GetParam());
  KitPlayHandle playing = Start(source);
  std::vector<int16_t> reference;
  Append(reference, 40000);
  const int ownStep = LargestStep(reference);
  const int ownPeak = Peak(reference);
  KitStopSample(playing);
  Append(reference, 2 * kRampFrames);
  playing = Start(source);
  std::vector<int16_t> mix;
  for (size_t i = 0; i < restarts.played.size(); ++i) {
    Append(mix, restarts.played[i]);
    ASSERT_TRUE(KitStopSample(playing));
    Append(mix, restarts.gaps[i]);
    playing = Start(source);
    ASSERT_NE(playing, 0u);
  }
  Append(mix, 10000);
  EXPECT_LE(LargestStep(mix), ownStep + 2 * GlideSlope(ownPeak)) << "its own largest step, and one glide down and one up";
  EXPECT_LE(Peak(mix), ownPeak + 2) << "its own peak";
}

INSTANTIATE_TEST_SUITE_P(
    Restarts, RestartTest,
    ::testing::Combine(::testing::Values(kSources[0], kSources[4]),
                       ::testing::Values(RestartCase{"atOnce", {6050, 2013, 3527, 4101, 5333, 2917, 7777, 1234}, {0, 0, 0, 0, 0, 0, 0, 0}},
                                         RestartCase{"keyHeldThroughTheBlinks", {3000, 1, 2, 5, 700, 90}, {0, 0, 0, 0, 0, 0}},
                                         RestartCase{"mixedGaps", {2500, 40, 40, 40, 3000, 100}, {0, 20, 100, 219, 5, 0}},
                                         RestartCase{"midFade", {7000, 300}, {110, 60}})),
    [](const ::testing::TestParamInfo<std::tuple<Source, RestartCase>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The real back end on SDL's dummy audio driver, which pulls the mix at the device's own pace: the
// device plays on through the hold, so its buffers carry the glide and the silence.
class DeviceHoldTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::SetEnvironment("SDL_AUDIODRIVER", "dummy"); }
  void TearDown() override {
    KitHoldOutput(false);
    KitClose();
    soundkittest::TapDevice(false);
    soundkittest::TakeDeviceTap();
    testsupport::UnsetEnvironment("SDL_AUDIODRIVER");
  }
  // Takes what the device was handed until `done` holds for it, or about five seconds have passed.
  bool TapUntil(const std::function<bool(const std::vector<int16_t>&)>& done) {
    for (int i = 0; i < 500; ++i) {
      const std::vector<int16_t> part = soundkittest::TakeDeviceTap();
      tap_.insert(tap_.end(), part.begin(), part.end());
      if (done(tap_)) return true;
      SDL_Delay(10);
    }
    return false;
  }
  static size_t SilentTail(const std::vector<int16_t>& mix) { return Frames(mix) - AudibleFrames(mix); }
  testsupport::ScratchDir scratch_;
  std::vector<int16_t> tap_;
};

TEST_F(DeviceHoldTest, TheDeviceGlidesToSilenceAndPlaysOnFromThere) {
  testsupport::WriteFile("data/tone.wav", ToneWave());
  ASSERT_TRUE(KitStartup());
  ASSERT_TRUE(KitInit()) << KitErrorMessage(KitLastError());
  ASSERT_TRUE(KitStartBackgroundPlay(0));
  ASSERT_TRUE(KitOpenChannels(32));
  ASSERT_TRUE(KitAllocAutoEffectChannels(6));
  soundkittest::TapDevice(true);
  const KitPlayHandle playing =
      KitPlaySample(KitLoadWaveSample("data\\tone.wav", true), kKitAnyEffectChannel, 100, 44100, 64, 0);
  ASSERT_NE(playing, 0u);
  ASSERT_TRUE(TapUntil([](const std::vector<int16_t>& mix) { return Peak(mix) > 30000 && Frames(mix) > 8000; }));
  const int ownStep = LargestStep(tap_);
  const size_t heldFrom = Frames(tap_);
  KitHoldOutput(true);
  EXPECT_TRUE(TapUntil([](const std::vector<int16_t>& mix) { return SilentTail(mix) > 8000; }))
      << "the held device does not fall silent";
  KitHoldOutput(false);
  const size_t heldTo = Frames(tap_);
  EXPECT_TRUE(TapUntil([heldTo](const std::vector<int16_t>& mix) {
    return Frames(mix) > heldTo + 8000 && Peak(mix, heldTo) > 30000;
  })) << "the sound does not come back";
  EXPECT_LE(LargestStep(tap_), ownStep + GlideSlope(32000));
  EXPECT_GT(Peak(tap_, heldFrom, heldFrom + kRampFrames / 2), 0) << "cut at once";
}

}  // namespace
