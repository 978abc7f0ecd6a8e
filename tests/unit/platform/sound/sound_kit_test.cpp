// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit in the test back end: rates, volumes, panning, status, handles, stealing by
// priority, the kit's life cycle, bad files, modules, the virtual clock and the failure switches.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <SDL.h>

#include "platform/sound/sound_kit_mixer.h"
#include "platform/loop/loop_clock.h"

#include "unit/sound_fixture.h"
#include "support/host_process.h"

using namespace soundfixture;

namespace {

// Drives the kit through its public calls and checks the return values, the last error text and
// the mixed 16-bit stereo frames. The fixtures differ in what moves the mix on: RenderedKitTest
// and those built on it turn the clock off and call Render, ClockKitTest lets virtual time do it,
// and DeviceKitTest opens SDL's dummy driver and waits in real time. Handles link the steps:
// loading gives a sample or module handle, playing gives a play handle, and 0 means failure. The
// kit has to be started, initialised, given open channels and then effect channels before a sample
// can play.
constexpr int kTone = 16000;

// Tests that count frames exactly render by hand only.
class RenderedKitTest : public SoundKitTest {
 protected:
  void SetUp() override {
    BringUp();
    // With the clock off, neither advancing it nor polling a status mixes anything, so a test
    // knows exactly how many frames have gone by.
    soundkittest::SetClockDriven(false);
  }
  KitPlayHandle Play(KitSample sample, uint32_t rate = 44100, int volume = 64, int panning = 0,
                     int priority = 100) {
    return KitPlaySample(sample, kKitAnyEffectChannel, priority, rate, volume, panning);
  }
};

// The expected length is 1000 * 44100 / rate: 11025 Hz gives 4000 frames and 11000 Hz gives 4009,
// rounded down.
struct RateCase {
  uint32_t rate;
  size_t expectedFrames;  // at the 44100 Hz output, for a 1000-frame sample
};
class SampleRateTest : public RenderedKitTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SampleRateTest, SampleLastsItsLengthAtTheRateItIsPlayedAt) {
  const KitSample sample = LoadWave(ConstantWave(1000));
  ASSERT_NE(sample, 0u);
  const KitPlayHandle playing = Play(sample, GetParam().rate);
  ASSERT_NE(playing, 0u);
  // Well past the longest case of 4009 frames, so the end always falls inside the render.
  const std::vector<int16_t> mix = soundkittest::Render(10000);
  const size_t heard = AudibleFrames(mix);
  // One frame either way is allowed for rounding of the step. The 1 is added on the left because
  // subtracting from an unsigned count could wrap.
  EXPECT_GE(heard + 1, GetParam().expectedFrames);
  EXPECT_LE(heard, GetParam().expectedFrames + 1);
  EXPECT_EQ(Peak(mix, 0, heard), kTone);
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, SampleRateTest,
                         ::testing::Values(RateCase{11025, 4000}, RateCase{22050, 2000}, RateCase{44100, 1000},
                                           RateCase{88200, 500}, RateCase{11000, 4009}));

TEST_F(RenderedKitTest, HalfRateInterpolatesBetweenTheFilesSamples) {
  const KitSample sample = LoadWave(wavewriter::Encode({0, 1000, 2000, 3000, 4000}));
  // At half the output rate each stored value is followed by the midpoint to the next: 0, 500,
  // 1000, 1500.
  Play(sample, 22050);
  // Eight frames stop short of the fifth value, which has no successor to blend with.
  const std::vector<int16_t> mix = soundkittest::Render(8);
  const std::vector<int16_t> expectedLeft = {0, 500, 1000, 1500, 2000, 2500, 3000, 3500};
  for (size_t frame = 0; frame < expectedLeft.size(); ++frame) {
    EXPECT_EQ(mix[2 * frame], expectedLeft[frame]) << "frame " << frame;
    EXPECT_EQ(mix[2 * frame + 1], expectedLeft[frame]) << "frame " << frame;
  }
}

// The stored values go to the encoder as raw numbers of the file's sample width, while the
// expected ones are what comes out, with mono written to both sides.
struct FormatCase {
  const char* name;
  std::vector<int> stored;
  int channels;
  int bits;
  std::vector<int16_t> expected;  // interleaved stereo output at the file's own rate
};
class WaveFormatTest : public RenderedKitTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WaveFormatTest, PlaysTheFilesOwnSamples) {
  const FormatCase& format = GetParam();
  const KitSample sample = LoadWave(wavewriter::Encode(format.stored, format.channels, format.bits, 44100));
  ASSERT_NE(sample, 0u) << LastError();
  Play(sample);
  // Two frames more than the file holds, so the audible count below also shows that nothing
  // follows the last sample.
  const std::vector<int16_t> mix = soundkittest::Render(Frames(format.expected) + 2);
  for (size_t i = 0; i < format.expected.size(); ++i) EXPECT_EQ(mix[i], format.expected[i]) << "value " << i;
  EXPECT_EQ(AudibleFrames(mix), Frames(format.expected));
}

// Eight-bit samples are unsigned around 128 and are scaled by 256: 200 becomes 72 * 256 = 18432, 0
// becomes -32768 and 255 becomes 32512. Negative 16-bit values are stored as their bit pattern, so
// -200 is passed as 65336.
INSTANTIATE_TEST_SUITE_P(
    Formats, WaveFormatTest,
    ::testing::Values(FormatCase{"mono16", {1234, -32768 & 0xFFFF, 32767}, 1, 16, {1234, 1234, -32768, -32768, 32767, 32767}},
                      FormatCase{"stereo16", {100, (-200) & 0xFFFF, 300, 400}, 2, 16, {100, -200, 300, 400}},
                      FormatCase{"mono8", {200, 0, 255}, 1, 8, {18432, 18432, -32768, -32768, 32512, 32512}},
                      FormatCase{"stereo8", {129, 127}, 2, 8, {256, -256}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  int volume;
  int panning;
  int left;
  int right;
};
class LevelTest : public RenderedKitTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, VolumeAndPanningScaleTheSample) {
  const KitSample sample = LoadWave(ConstantWave(100, 6400));
  Play(sample, 44100, GetParam().volume, GetParam().panning);
  const std::vector<int16_t> mix = soundkittest::Render(100);
  // Values 100 and 101 are the left and right side of frame 50, the middle of the sample.
  EXPECT_EQ(mix[100], GetParam().left);
  EXPECT_EQ(mix[101], GetParam().right);
}

// 6400 divides evenly by 64, so the expected levels are exact: volume 32 gives 3200. Panning
// lowers the far side and never raises the near one, so -32 leaves the left at 6400 and halves the
// right.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTest,
                         ::testing::Values(LevelCase{"silent", 0, 0, 0, 0}, LevelCase{"half", 32, 0, 3200, 3200},
                                           LevelCase{"full", 64, 0, 6400, 6400},
                                           LevelCase{"left", 64, -64, 6400, 0},
                                           LevelCase{"right", 64, 64, 0, 6400},
                                           LevelCase{"leftish", 64, -32, 6400, 3200}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(RenderedKitTest, StatusIsOneOnlyUntilTheSoundHasBeenRenderedPastItsEnd) {
  const KitPlayHandle playing = Play(LoadWave(ConstantWave(1000)));
  EXPECT_EQ(KitSamplePlayStatus(playing), 1);
  // At the output rate one sample frame is one output frame, so 999 frames leave exactly one to
  // play and the next render ends it.
  soundkittest::Render(999);
  EXPECT_EQ(KitSamplePlayStatus(playing), 1);
  soundkittest::Render(1);
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
  // A new sound starts before the old handle is stopped, so a stop that went by channel and not by
  // handle would show up as the new sound ending.
  const KitPlayHandle next = Play(LoadWave(ConstantWave(1000)));
  EXPECT_TRUE(KitStopSample(playing)) << "an ended playing is still a playing: stopping it does nothing";
  EXPECT_EQ(KitSamplePlayStatus(next), 1) << "the stop of the ended playing reached another";
}

TEST_F(RenderedKitTest, StopGlidesToSilenceAndEndsThePlaying) {
  const KitPlayHandle playing = Play(LoadWave(ConstantWave(44100)));
  // Some frames have to be mixed first, since a playing stopped before that has no glide.
  soundkittest::Render(100);
  ASSERT_TRUE(KitStopSample(playing));
  // The status drops to 0 with the stop itself, although the glide is still to be heard.
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
  const std::vector<int16_t> mix = soundkittest::Render(1000);
  EXPECT_GT(mix[0], 0) << "a stop must not cut the sound at once";
  EXPECT_LT(mix[0], kTone);
  // The glide lasts the ramp time in output frames; the extra frame leaves room for rounding.
  EXPECT_EQ(Peak(mix, 44100 * kMixerRampMs / 1000 + 1), 0);
  EXPECT_TRUE(KitStopSample(playing)) << "a second stop";
}

// A playing not yet mixed has made no sound: stopping it leaves nothing to glide down.
TEST_F(RenderedKitTest, StopBeforeTheFirstMixedFrameEndsSilently) {
  const KitPlayHandle playing = Play(LoadWave(ConstantWave(44100)));
  // No render stands between the start and this stop, and that gap is the whole point of the test.
  ASSERT_TRUE(KitStopSample(playing));
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
  EXPECT_EQ(Peak(soundkittest::Render(1000)), 0);
}

// The alert skipped by a key starts and stops the alarm again and again: the fades of one sample
// never add up to more than one playing of it.
TEST_F(RenderedKitTest, QuickStartsAndStopsOfOneSampleNeverSoundLouderThanOnePlaying) {
  const KitSample sample = LoadWave(ConstantWave(44100));
  std::vector<int16_t> mix;
  auto render = [&mix](size_t frames) {
    const std::vector<int16_t> part = soundkittest::Render(frames);
    mix.insert(mix.end(), part.begin(), part.end());
  };
  // Each round sounds for 40 frames and is started again 20 frames after its stop, while a glide
  // longer than that is still running.
  for (int i = 0; i < 12; ++i) {
    const KitPlayHandle playing = Play(sample, 44100, 40);
    render(40);
    ASSERT_TRUE(KitStopSample(playing));
    render(20);
  }
  render(1000);
  EXPECT_GT(Peak(mix), 0);
  // One playing at volume 40 peaks at 16000 * 40 / 64 = 10000. Overlapping glides that simply
  // added up would go above it.
  EXPECT_LE(Peak(mix), kTone * 40 / 64);
  // The last stop falls at frame 700 of 1720, so the silent stretch from frame 1020 on leaves the
  // final glide 320 frames to run out.
  EXPECT_EQ(Peak(mix, Frames(mix) - 700), 0);
}

TEST_F(RenderedKitTest, HandlesAreNeverReusedAndStaleOnesHarmNothing) {
  const std::vector<uint8_t> wave = ConstantWave(1000);
  const KitSample first = LoadWave(wave);
  const KitPlayHandle playing = Play(first);
  // Freeing a sample takes away its handle but lets the playings already under way go on. Freeing
  // a module, tested further down, does silence its music.
  ASSERT_TRUE(KitFreeSample(first));
  EXPECT_EQ(KitSamplePlayStatus(playing), 1) << "freeing a sample cut its playing short";
  // The same bytes are loaded again after the free, the case in which a recycled handle would be
  // most likely.
  const KitSample second = LoadWave(wave);
  EXPECT_NE(second, first);
  EXPECT_FALSE(KitFreeSample(first));
  EXPECT_EQ(Play(first), 0u);
  EXPECT_EQ(LastError(), "Invalid handle");
  const KitPlayHandle again = Play(second);
  EXPECT_NE(again, playing);
  EXPECT_EQ(KitSamplePlayStatus(again), 1) << "the stale free harmed the new sample";
  EXPECT_FALSE(KitStopSample(0));
  // Sample, play and module calls each accept their own kind of handle, so mixing them up is
  // refused and does not hit something else.
  EXPECT_FALSE(KitStopSample(second)) << "a sample handle is not a play handle";
  EXPECT_FALSE(KitStopModule(again)) << "a sample's playing is not a module's";
  EXPECT_FALSE(KitSetMusicVolume(again, 10)) << "a sample's playing is not a module's";
  // The status call has no separate answer for an unknown handle: it reads 0, as for a sound that
  // has ended. The stop does tell them apart, with false here and true for an ended playing.
  EXPECT_EQ(KitSamplePlayStatus(123456), 0);
  EXPECT_FALSE(KitStopSample(123456)) << "a handle never given";
  EXPECT_FALSE(KitSetMusicVolume(0, 10));
  EXPECT_FALSE(KitStopModule(0));
}

struct StealCase {
  const char* name;
  std::vector<int> playing;  // priorities of the sounds on the three channels, oldest first
  int priority;
  bool admitted;
  int victim;                // index of the sound that stops, -1: none
};
// Three effect channels, rendered by hand.
class FewChannelsTest : public RenderedKitTest {
 protected:
  // Replaces the base set-up instead of calling it, because the number of channels has to be given
  // when the kit is brought up.
  void SetUp() override {
    BringUp(3);
    soundkittest::SetClockDriven(false);
  }
};
class StealTest : public FewChannelsTest, public ::testing::WithParamInterface<StealCase> {};

TEST_P(StealTest, FullChannelsGiveWayToTheOldestOfTheLowestPriority) {
  const KitSample sample = LoadWave(ConstantWave(10000));
  std::vector<KitPlayHandle> playings;
  // Started in list order, so the index in the case is also the age of the sound.
  for (int priority : GetParam().playing) playings.push_back(Play(sample, 44100, 64, 0, priority));
  const KitPlayHandle newcomer = Play(sample, 44100, 64, 0, GetParam().priority);
  EXPECT_EQ(newcomer != 0, GetParam().admitted);
  if (newcomer == 0) {
    EXPECT_EQ(LastError(), "No free channel");
  }
  // Checked without rendering: the sound that gives way must read 0 as soon as the newcomer is
  // admitted, and the others must be untouched.
  for (size_t i = 0; i < playings.size(); ++i)
    EXPECT_EQ(KitSamplePlayStatus(playings[i]), static_cast<int>(i) == GetParam().victim ? 0 : 1) << "sound " << i;
}

// A newcomer may take a channel from a sound of its own priority or lower, but not from a higher
// one. With 150, 100, 100 against 100 the two lowest tie, so the older one, index 1, goes. With
// two sounds on three channels nobody has to go.
INSTANTIATE_TEST_SUITE_P(Priorities, StealTest,
                         ::testing::Values(StealCase{"equalTakesOldest", {100, 100, 100}, 100, true, 0},
                                           StealCase{"oldestOfTheLowest", {150, 100, 100}, 100, true, 1},
                                           StealCase{"lowestGoes", {150, 150, 100}, 150, true, 2},
                                           StealCase{"higherTakesLowest", {100, 150, 150}, 150, true, 0},
                                           StealCase{"lowerFails", {150, 150, 150}, 100, false, -1},
                                           StealCase{"freeChannelFirst", {150, 150}, 100, true, -1}),
                         [](const ::testing::TestParamInfo<StealCase>& info) { return std::string(info.param.name); });

TEST_F(FewChannelsTest, StoppingASoundThatLostItsChannelSucceedsAndTouchesNothingElse) {
  const KitSample sample = LoadWave(ConstantWave(10000));
  // The first of three equal priorities is the oldest, so it is the one the fourth sound replaces.
  const KitPlayHandle stolen = Play(sample);
  Play(sample);
  Play(sample);
  soundkittest::Render(10);
  const KitPlayHandle newcomer = Play(LoadWave(ConstantWave(10000), "data\\other.wav"));
  ASSERT_NE(newcomer, 0u);
  EXPECT_EQ(KitSamplePlayStatus(stolen), 0);
  // Losing the channel counts as an ordinary end, so a caller that stops its sound later still
  // gets success.
  EXPECT_TRUE(KitStopSample(stolen));
  EXPECT_EQ(KitSamplePlayStatus(newcomer), 1);
}

TEST_F(FewChannelsTest, StolenSoundFadesInsteadOfClicking) {
  const KitSample sample = LoadWave(ConstantWave(10000, 10000));
  Play(sample);
  // The other two channels are filled at volume 0, and the newcomer is a wave of zeros, so
  // whatever is heard after the steal comes from the stolen sound alone.
  Play(sample, 44100, 0);
  Play(sample, 44100, 0);
  soundkittest::Render(10);
  const KitSample silence = LoadWave(ConstantWave(10000, 0), "data\\silence.wav");
  ASSERT_NE(Play(silence), 0u);
  const std::vector<int16_t> mix = soundkittest::Render(1000);
  // The first frame must lie between 9000 and 10000: one step of the glide down, neither a cut nor
  // an unchanged level.
  EXPECT_GT(mix[0], 9000) << "the stolen sound (the oldest) still sounds for a moment";
  EXPECT_LT(mix[0], 10000) << "and is fading";
  EXPECT_EQ(Peak(mix, 44100 * kMixerRampMs / 1000 + 1), 0) << "then it is gone";
}

// Every operation, as the kit's users call it, with the handles a running kit gave.
struct Operation {
  const char* name;
  std::function<bool()> call;
};
// Each call is reduced to true for success, so handles and statuses are compared with 0. The
// handles are captured by value, which keeps the list usable after this function has returned.
std::vector<Operation> EveryOperation(KitSample sample, KitModule module, KitPlayHandle playing, KitPlayHandle music) {
  return {
      {"set window option", [] { return KitSetOption(KitOption::OutputWindow, 0); }},
      {"init", [] { return KitInit(); }},
      {"start background play", [] { return KitStartBackgroundPlay(0); }},
      {"open channels", [] { return KitOpenChannels(32); }},
      {"allocate effect channels", [] { return KitAllocAutoEffectChannels(6); }},
      {"load module", [] { return KitLoadModule("data\\music.mod") != 0; }},
      {"play module", [=] { return KitPlayModule(module, true) != 0; }},
      {"set music volume", [=] { return KitSetMusicVolume(music, 10); }},
      {"stop module", [=] { return KitStopModule(music); }},
      {"free module", [=] { return KitFreeModule(module); }},
      {"load sample", [] { return KitLoadWaveSample("data\\sample.wav", false) != 0; }},
      {"play sample", [=] { return KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0) != 0; }},
      {"sample status", [=] { return KitSamplePlayStatus(playing) != 0; }},
      {"stop sample", [=] { return KitStopSample(playing); }},
      {"free sample", [=] { return KitFreeSample(sample); }},
      {"free effect channels", [] { return KitFreeAutoEffectChannels(); }},
      {"close channels", [] { return KitCloseChannels(); }},
      {"stop background play", [] { return KitStopBackgroundPlay(); }},
      {"close", [] { return KitClose(); }},
  };
}

TEST_F(SoundKitTest, BeforeStartUpAndAfterCloseEveryOperationFails) {
  // Both files exist before the first attempt, so a refused load cannot be put down to a missing
  // file.
  Write("data\\sample.wav", ConstantWave(100000));
  Write("data\\music.mod", ModBytes());
  // The second run repeats the checks on a kit that has been up and closed, and then brings it up
  // again.
  for (int run = 0; run < 2; ++run) {
    // Made-up handles will do here, because the error has to name the stopped kit and not the
    // handle.
    for (const Operation& operation : EveryOperation(1, 2, 3, 4)) {
      EXPECT_FALSE(operation.call()) << operation.name << " in run " << run;
      EXPECT_EQ(LastError(), "Sound kit not running") << operation.name << " in run " << run;
    }
    // Bring the kit up with real handles, close it, and try the same handles again.
    BringUp();
    const KitSample sample = KitLoadWaveSample("data\\sample.wav", false);
    const KitModule module = KitLoadModule("data\\music.mod");
    const KitPlayHandle playing = KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0);
    const KitPlayHandle music = KitPlayModule(module, true);
    ASSERT_TRUE(sample != 0 && module != 0 && playing != 0 && music != 0) << LastError();
    ASSERT_TRUE(KitClose());
    // A closed kit has nothing to mix, so Render returns no frames at all, not silent ones.
    EXPECT_TRUE(soundkittest::Render(10).empty());
    for (const Operation& operation : EveryOperation(sample, module, playing, music)) {
      EXPECT_FALSE(operation.call()) << operation.name << " after close";
      EXPECT_EQ(LastError(), "Sound kit not running") << operation.name << " after close";
    }
  }
}

// Walks the life cycle once and tries each step too early or twice along the way. The refused
// calls must leave the state alone, since the steps that follow rely on it.
TEST_F(SoundKitTest, LifeCycleStepsOutOfOrderFail) {
  EXPECT_FALSE(KitInit());
  ASSERT_TRUE(KitStartup());
  EXPECT_FALSE(KitStartup());
  EXPECT_EQ(LastError(), "Sound kit already running");
  EXPECT_TRUE(KitSetOption(KitOption::OutputWindow, 0));
  EXPECT_TRUE(KitSetOption(KitOption::PrimaryBufferMode, 1));
  ASSERT_TRUE(KitInit());
  EXPECT_FALSE(KitAllocAutoEffectChannels(6));
  EXPECT_EQ(LastError(), "Channels not open");
  // 33 is refused, while other tests open 32. The failed call must not count as opening, or the
  // call with 4 below would fail.
  EXPECT_FALSE(KitOpenChannels(33));
  ASSERT_TRUE(KitOpenChannels(4));
  EXPECT_FALSE(KitOpenChannels(4));
  EXPECT_FALSE(KitAllocAutoEffectChannels(5)) << "more effect channels than open channels";
  // Loading needs no effect channels; playing does.
  const KitSample sample = LoadWave(ConstantWave(100));
  EXPECT_EQ(KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0), 0u);
  EXPECT_EQ(LastError(), "No effect channels allocated");
  ASSERT_TRUE(KitAllocAutoEffectChannels(4));
  // These three are each wrong in one argument alone. Volume ends at 64, and the channel has to be
  // the automatic one, not a number.
  EXPECT_EQ(KitPlaySample(sample, kKitAnyEffectChannel, 100, 0, 64, 0), 0u) << "rate 0";
  EXPECT_EQ(KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 65, 0), 0u) << "volume 65";
  EXPECT_EQ(KitPlaySample(sample, 3, 100, 22050, 64, 0), 0u) << "a named channel";
  EXPECT_EQ(LastError(), "Invalid argument");
  EXPECT_TRUE(KitFreeAutoEffectChannels());
  // Freeing and closing work once; the second call finds nothing to release and reports failure.
  EXPECT_FALSE(KitFreeAutoEffectChannels());
  EXPECT_FALSE(KitStopBackgroundPlay()) << "background play never started";
  EXPECT_TRUE(KitCloseChannels());
  EXPECT_FALSE(KitCloseChannels());
  EXPECT_TRUE(KitClose());
  EXPECT_TRUE(KitStartup()) << "a closed kit starts again";
}

struct BadFileCase {
  const char* name;
  std::vector<uint8_t> bytes;  // empty name below: the file is missing
  // False leaves the file unwritten, which gives "File not found". True with no bytes writes an
  // empty file, which exists but is invalid.
  bool write;
  bool asModule;
  const char* error;
};
class BadFileTest : public SoundKitTest, public ::testing::WithParamInterface<BadFileCase> {};

std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }
// Meant for shortening: a size above the current one would pad with zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}
// A WAVE file whose data chunk claims more bytes than the file holds.
// Ten frames whose data chunk claims `claimed` bytes.
std::vector<uint8_t> OverlongWave(uint32_t claimed = 0x000FFFFF) {
  std::vector<uint8_t> bytes = ConstantWave(10);
  // In the plain 44-byte WAVE header bytes 40 to 43 hold the size of the data chunk, lowest byte
  // first. The default 0x000FFFFF is written as FF FF 0F 00.
  for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<uint8_t>(claimed >> (8 * i));
  return bytes;
}

TEST_P(BadFileTest, LoadFailsWithItsReason) {
  BringUp();
  const BadFileCase& file = GetParam();
  if (file.write) Write("data\\bad.pxd", file.bytes);
  const uint32_t handle = file.asModule ? KitLoadModule("data\\bad.pxd") : KitLoadWaveSample("data\\bad.pxd", false);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(LastError(), file.error);
}

// The files are judged by their content: a module given to the wave loader is refused, and so is a
// wave given to the module loader. The cut wave keeps 20 bytes, which end before the format fields
// and the samples.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFileCase{"missingWave", {}, false, false, "File not found"},
                      BadFileCase{"missingModule", {}, false, true, "File not found"},
                      BadFileCase{"emptyWave", {}, true, false, "Invalid WAVE file"},
                      BadFileCase{"textAsWave", Text("// not a sound\nend\n"), true, false, "Invalid WAVE file"},
                      BadFileCase{"headerOnlyWave", Cut(ConstantWave(10), 20), true, false, "Invalid WAVE file"},
                      BadFileCase{"moduleAsWave", ModBytes(), true, false, "Invalid WAVE file"},
                      BadFileCase{"emptyModule", {}, true, true, "Invalid module file"},
                      BadFileCase{"textAsModule", Text("// not a tune\nend\n"), true, true, "Invalid module file"},
                      BadFileCase{"waveAsModule", ConstantWave(1000), true, true, "Invalid module file"},
                      BadFileCase{"cutModule", Cut(ModBytes(), 600), true, true, "Invalid module file"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// The same file without its RIFF header, which the loader also takes.
std::vector<uint8_t> HeaderlessOverlongWave(uint32_t claimed) {
  std::vector<uint8_t> bytes = OverlongWave(claimed);
  // Drops the RIFF mark and its size, so the file begins with WAVE. This has to come after the
  // size was patched, because the data size then sits at byte 32 and no longer at 40.
  bytes.erase(bytes.begin(), bytes.begin() + 8);
  return bytes;
}

// Up to gigabytes claimed: the sample is the ten frames the file holds, and nothing asks for more.
TEST_F(RenderedKitTest, WaveClaimingMoreDataThanItHoldsReadsOnlyWhatIsThere) {
  // About a megabyte, about 3.4 gigabytes and the largest 32-bit value, so sums with the claimed
  // size are also tried near the point where they wrap.
  for (uint32_t claimed : {0x000FFFFFu, 0xC8000000u, 0xFFFFFFFFu}) {
    const KitSample sample = LoadWave(OverlongWave(claimed));
    ASSERT_NE(sample, 0u) << "claimed " << claimed << ": " << LastError();
    Play(sample);
    const size_t heard = AudibleFrames(soundkittest::Render(1000));
    EXPECT_GT(heard, 0u) << "claimed " << claimed;
    // Played at the output rate, ten sample frames can give at most ten audible ones. More would
    // mean that bytes beyond the file were played.
    EXPECT_LE(heard, 10u) << "claimed " << claimed;
    KitFreeSample(sample);
  }
}

// The largest block SDL is asked for while `work` runs; SDL's own allocator does the work.
struct SdlAllocations {
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
  static inline size_t largest = 0;
  static void* Malloc(size_t size) {
    // Records the largest single request, not the total, and does so before the allocation, so a
    // request that fails is counted too.
    largest = std::max(largest, size);
    return malloc_(size);
  }
  static void* Calloc(size_t count, size_t size) {
    largest = std::max(largest, count * size);
    return calloc_(count, size);
  }
  static void* Realloc(void* block, size_t size) {
    largest = std::max(largest, size);
    return realloc_(block, size);
  }
  static size_t Largest(const std::function<void()>& work) {
    // SDL's own functions must be saved before ours are installed, since Malloc, Calloc and
    // Realloc call through the saved pointers.
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    largest = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    work();
    // Blocks handed out during the work came from SDL's own allocator, so they can still be freed
    // after the switch back.
    SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
    return largest;
  }
};

TEST_F(RenderedKitTest, OverlongDataChunkNeverMakesTheLoaderAskForMoreMemory) {
  for (bool headless : {false, true}) {
    for (uint32_t claimed : {0x000FFFFFu, 0xC8000000u, 0xFFFFFFBFu, 0xFFFFFFFFu}) {
      const std::vector<uint8_t> bytes = headless ? HeaderlessOverlongWave(claimed) : OverlongWave(claimed);
      KitSample sample = 0;
      const size_t largest = SdlAllocations::Largest([&] { sample = LoadWave(bytes); });
      // The file is a few dozen bytes long, so 64 KiB leaves ample room for ordinary buffers and
      // is still far below each claimed size.
      EXPECT_LT(largest, 65536u) << "claimed " << claimed << (headless ? " without the RIFF header" : "");
      // The loader may take or refuse such a file; what is tested is how much it asks for on the
      // way.
      if (sample != 0) KitFreeSample(sample);
    }
  }
}

// Every byte of the header set to a few telling values: the loader either refuses the file or
// gives a sample that plays within its own frames (checked byte for byte under the sanitizers).
TEST_F(RenderedKitTest, MangledWaveHeadersNeverReadOutsideTheFile) {
  // Four stereo frames of 16 bits, 16 bytes of sound behind a 44-byte header.
  const std::vector<uint8_t> good = wavewriter::Encode({1, 2, 3, 4, 5, 6, 7, 8}, 2, 16, 44100);
  for (size_t at = 0; at < 44; ++at) {
    for (uint8_t value : {0x00, 0x01, 0x03, 0x7F, 0x80, 0xFF}) {
      // A fresh copy each time, so exactly one byte differs from the good file.
      std::vector<uint8_t> bytes = good;
      bytes[at] = value;
      const KitSample sample = LoadWave(bytes);
      if (sample == 0) {
        EXPECT_EQ(LastError(), "Invalid WAVE file") << "byte " << at << " = " << int(value);
        continue;
      }
      const KitPlayHandle playing = Play(sample);
      // Renders far beyond the four frames of the good file, so playback also runs over the
      // sample's end.
      soundkittest::Render(64);
      KitStopSample(playing);
      KitFreeSample(sample);
    }
  }
}

class ModuleTest : public RenderedKitTest {
 protected:
  // Once round the tune at 44100 Hz: 0.48 seconds, or 21168 frames.
  static constexpr size_t kSongFrames = 44100 * 48 / 100;
  KitModule Load() {
    Write("data\\music.mod", ModBytes());
    return KitLoadModule("data\\music.mod");
  }
};

TEST_F(ModuleTest, LoopingModulePlaysOnPastItsEnd) {
  const KitModule module = Load();
  ASSERT_NE(module, 0u) << LastError();
  const KitPlayHandle music = KitPlayModule(module, true);
  ASSERT_NE(music, 0u) << LastError();
  const std::vector<int16_t> mix = soundkittest::Render(3 * kSongFrames);
  EXPECT_GT(Peak(mix, 0, kSongFrames / 2), 1000);
  // Skips the first quarter of the third round and looks at the rest, so music that stopped after
  // one or two rounds would be caught.
  EXPECT_GT(Peak(mix, 2 * kSongFrames + kSongFrames / 4, 3 * kSongFrames), 1000) << "silent in its third time round";
}

TEST_F(ModuleTest, ModuleWithoutLoopEndsAfterOneTimeRound) {
  const KitPlayHandle music = KitPlayModule(Load(), false);
  ASSERT_NE(music, 0u);
  const std::vector<int16_t> mix = soundkittest::Render(3 * kSongFrames);
  EXPECT_GT(Peak(mix, 0, kSongFrames / 2), 1000);
  // Silence is asked for from the third round on, which leaves a whole round for notes to die
  // away.
  EXPECT_EQ(Peak(mix, 2 * kSongFrames), 0);
  EXPECT_TRUE(KitStopModule(music)) << "the playing has ended: the stop does nothing";
}

TEST_F(ModuleTest, VolumeStopAndFreeSilenceTheMusic) {
  const KitModule module = Load();
  const KitPlayHandle music = KitPlayModule(module, true);
  // Set before anything is rendered. The check below still skips 1000 frames, so a glide down to 0
  // is allowed.
  ASSERT_TRUE(KitSetMusicVolume(music, 0));
  std::vector<int16_t> mix = soundkittest::Render(kSongFrames);
  EXPECT_EQ(Peak(mix, 1000), 0) << "volume 0";
  // Refused like a sample volume above 64; the next call shows that the music can still be set.
  EXPECT_FALSE(KitSetMusicVolume(music, 65));
  ASSERT_TRUE(KitSetMusicVolume(music, 64));
  EXPECT_GT(Peak(soundkittest::Render(kSongFrames)), 1000);
  ASSERT_TRUE(KitStopModule(music));
  EXPECT_EQ(Peak(soundkittest::Render(kSongFrames), 1000), 0) << "after a stop";
  // The handle of a stopped playing stays valid for the call, but the new volume must not bring
  // the music back.
  EXPECT_TRUE(KitSetMusicVolume(music, 10)) << "a stopped playing takes a volume and stays silent";
  EXPECT_EQ(Peak(soundkittest::Render(1000)), 0);
  const KitPlayHandle again = KitPlayModule(module, true);
  ASSERT_NE(again, 0u);
  EXPECT_NE(again, music);
  // Freeing the module ends its playing with it. The handle is then dead for a second free and for
  // a new start.
  ASSERT_TRUE(KitFreeModule(module));
  EXPECT_EQ(Peak(soundkittest::Render(kSongFrames), 1000), 0) << "after the module was freed";
  EXPECT_FALSE(KitFreeModule(module));
  EXPECT_EQ(KitPlayModule(module, true), 0u);
}

TEST_F(ModuleTest, CloseChannelsSilencesEverything) {
  KitPlayModule(Load(), true);
  // 44100 frames at 22050 Hz last two seconds, so the sample cannot have ended by itself within
  // the 2000 frames rendered.
  KitPlaySample(LoadWave(ConstantWave(44100)), kKitAnyEffectChannel, 100, 22050, 64, 0);
  ASSERT_TRUE(KitCloseChannels());
  EXPECT_EQ(Peak(soundkittest::Render(2000), 1000), 0);
}

// The clock-driven test back end: sounds end as virtual time passes.
class ClockKitTest : public SoundKitTest {
 protected:
  // Leaves the clock in charge of the mix, unlike the fixtures above.
  void SetUp() override { BringUp(); }
};

TEST_F(ClockKitTest, SoundEndsAsVirtualTimePasses) {
  const KitPlayHandle playing = KitPlaySample(LoadWave(ConstantWave(2205)), kKitAnyEffectChannel, 100, 22050, 64, 0);
  // 2205 frames at 22050 Hz last 100 ms: still sounding at 90 ms, ended at 101.
  testmode::AdvanceClock(90);
  EXPECT_EQ(KitSamplePlayStatus(playing), 1);
  testmode::AdvanceClock(11);
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
}

TEST_F(ClockKitTest, WaitingOnTheStatusAloneEnds) {
  const KitPlayHandle playing = KitPlaySample(LoadWave(ConstantWave(2205)), kKitAnyEffectChannel, 100, 22050, 64, 0);
  const uint32_t start = testmode::Now();
  // The loop neither sleeps nor reads the clock, so the status call itself has to move virtual
  // time. The cap on the polls ends the test if it does not.
  int polls = 0;
  while (KitSamplePlayStatus(playing) == 1 && polls < 100000) ++polls;
  EXPECT_EQ(KitSamplePlayStatus(playing), 0);
  EXPECT_NEAR(static_cast<int>(testmode::Now() - start), 100, 2) << "virtual time passed while polling";
}

TEST_F(ClockKitTest, PollsBetweenTickCountsLetNoExtraTimePass) {
  const KitPlayHandle playing = KitPlaySample(LoadWave(ConstantWave(22050)), kKitAnyEffectChannel, 100, 22050, 64, 0);
  const uint32_t start = testmode::Now();
  for (int i = 0; i < 50; ++i) {
    // Reading the tick count moves virtual time by 1 ms. The status poll after it must add
    // nothing, so 50 rounds take exactly 50 ms.
    GetTickCount();
    ASSERT_EQ(KitSamplePlayStatus(playing), 1);
  }
  EXPECT_EQ(testmode::Now() - start, 50u);
}

// The device mixes a buffer ahead; a sound started again as soon as its status reads ended must
// follow on at once, not after the rest of the buffer its end fell in.
TEST_F(ClockKitTest, ASoundStartedAgainOnItsEndFollowsOnAtTheDevicesBufferSize) {
  soundkittest::SetDeviceBuffer(1024);
  // 14002 frames are about 13.7 buffers of 1024, so each end falls inside a buffer that is already
  // being mixed.
  const KitSample sample = LoadWave(ConstantWave(7001));  // 14002 frames at the output: not whole buffers
  soundkittest::StartCapture();
  KitPlayHandle playing = KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0);
  // Counts playings started, the first one included. Each pass moves the clock by a millisecond
  // and starts the next sound in the same pass that sees the end.
  for (int started = 1; started < 5;) {
    GetTickCount();
    if (KitSamplePlayStatus(playing) == 0) {
      playing = KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0);
      ++started;
    }
  }
  while (KitSamplePlayStatus(playing) == 1) GetTickCount();
  // Longer than one buffer of 1024 frames, about 23 ms, so the tail of the last playing gets into
  // the capture.
  testmode::AdvanceClock(100);
  const std::vector<int16_t> heard = soundkittest::TakeCapture();
  size_t first = 0;
  while (first < Frames(heard) && heard[2 * first] == 0) ++first;
  const size_t last = AudibleFrames(heard);
  // A millisecond is 44.1 frames, so each of the five playings may add up to 45 frames of delay.
  EXPECT_NEAR(static_cast<double>(last - first), 5.0 * 14002, 5 * 45.0) << "five playings, back to back";
  size_t gap = 0, longest = 0;
  for (size_t frame = first; frame < last; ++frame) {
    // Counts the zero frames in a row. The wave is constant and not zero, so a zero inside the
    // stretch means a gap between two playings.
    gap = heard[2 * frame] == 0 ? gap + 1 : 0;
    longest = std::max(longest, gap);
  }
  EXPECT_LE(longest, 45u) << "longer than the poll's millisecond";
}

// The device goes away: the kit says so once, keeps its clock so waits on a sound's end still end,
// and plays silently.
TEST_F(ClockKitTest, ARemovedDeviceKeepsTheClockAndGoesSilentAfterOneReport) {
  // Static, so that the handler can count without capturing anything. It is reset by hand because
  // it keeps its value when the test is repeated in one process.
  static int reports;
  reports = 0;
  KitSetDeviceLostHandler([] { ++reports; });
  const KitSample sample = LoadWave(ConstantWave(2205));  // 100 ms at 22050 Hz
  const KitPlayHandle playing = KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0);
  testmode::AdvanceClock(20);
  // The capture starts after the removal, so the 20 ms already heard are not in it.
  soundkittest::RemoveDevice();
  soundkittest::StartCapture();
  EXPECT_EQ(KitSamplePlayStatus(playing), 1);
  EXPECT_TRUE(soundkittest::State().deviceLost);
  const uint32_t before = testmode::Now();
  while (KitSamplePlayStatus(playing) == 1) GetTickCount();
  // 20 of the sound's 100 ms had passed, so about 80 are left. A clock that stopped with the
  // device would keep the loop above waiting.
  EXPECT_NEAR(static_cast<double>(testmode::Now() - before), 80.0, 2.0) << "the sound did not end on time";
  // A new sound is still accepted and ends on time; the capture below shows that none of it is
  // heard.
  const KitPlayHandle next = KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0);
  ASSERT_NE(next, 0u);
  testmode::AdvanceClock(100);
  EXPECT_EQ(KitSamplePlayStatus(next), 0);
  EXPECT_EQ(Peak(soundkittest::TakeCapture()), 0) << "sound after the device went";
  EXPECT_EQ(reports, 1);
}

TEST_F(ClockKitTest, CaptureKeepsWhatTheClockMixed) {
  soundkittest::StartCapture();
  KitPlaySample(LoadWave(ConstantWave(2205)), kKitAnyEffectChannel, 100, 22050, 64, 0);
  testmode::AdvanceClock(200);
  const std::vector<int16_t> heard = soundkittest::TakeCapture();
  // 200 ms at 44100 Hz are 8820 frames. The capture keeps the silence after the sound too; the
  // sound itself fills the first 4410.
  EXPECT_EQ(Frames(heard), 44100u / 5);
  EXPECT_EQ(AudibleFrames(heard), 4410u);
  EXPECT_EQ(Peak(heard), kTone);
}

TEST_F(ClockKitTest, ClockDrivesNothingWhileTurnedOff) {
  soundkittest::SetClockDriven(false);
  const KitPlayHandle playing = KitPlaySample(LoadWave(ConstantWave(2205)), kKitAnyEffectChannel, 100, 22050, 64, 0);
  testmode::AdvanceClock(1000);
  for (int poll = 0; poll < 10; ++poll) EXPECT_EQ(KitSamplePlayStatus(playing), 1);
  // The test clock starts at 100000, so the difference is the 1000 ms advanced by hand. Time did
  // pass, but the mix stood still.
  EXPECT_EQ(testmode::Now() - 100000u, 1000u) << "polls moved the clock";
}

// The whole life of the kit in order, each step with the handles the earlier ones gave.
struct Script {
  // The steps store their handles here and read them when they run, so they capture this. The
  // Script has to outlive the list that Steps returns and must not be moved meanwhile.
  KitSample sample = 0;
  KitModule module = 0;
  KitPlayHandle playing = 0;
  KitPlayHandle music = 0;
  // The order is the life cycle itself. Each step succeeds only after the ones before it, which is
  // why a refused step has to be tried again before the walk goes on.
  std::vector<std::pair<soundkittest::Op, std::function<bool()>>> Steps() {
    using soundkittest::Op;
    return {
        {Op::Startup, [] { return KitStartup(); }},
        {Op::WindowOption, [] { return KitSetOption(KitOption::OutputWindow, 0); }},
        {Op::PrimaryBufferOption, [] { return KitSetOption(KitOption::PrimaryBufferMode, 1); }},
        {Op::Init, [] { return KitInit(); }},
        {Op::StartBackgroundPlay, [] { return KitStartBackgroundPlay(0); }},
        {Op::OpenChannels, [] { return KitOpenChannels(32); }},
        {Op::AllocEffectChannels, [] { return KitAllocAutoEffectChannels(6); }},
        {Op::LoadModule, [this] { return (module = KitLoadModule("data\\music.mod")) != 0; }},
        {Op::PlayModule, [this] { return (music = KitPlayModule(module, true)) != 0; }},
        {Op::SetMusicVolume, [this] { return KitSetMusicVolume(music, 10); }},
        {Op::StopModule, [this] { return KitStopModule(music); }},
        {Op::FreeModule, [this] { return KitFreeModule(module); }},
        {Op::LoadSample, [this] { return (sample = KitLoadWaveSample("data\\sample.wav", false)) != 0; }},
        {Op::PlaySample,
         [this] { return (playing = KitPlaySample(sample, kKitAnyEffectChannel, 100, 22050, 64, 0)) != 0; }},
        {Op::StopSample, [this] { return KitStopSample(playing); }},
        {Op::FreeSample, [this] { return KitFreeSample(sample); }},
        {Op::FreeEffectChannels, [] { return KitFreeAutoEffectChannels(); }},
        {Op::CloseChannels, [] { return KitCloseChannels(); }},
        {Op::StopBackgroundPlay, [] { return KitStopBackgroundPlay(); }},
        {Op::Close, [] { return KitClose(); }},
    };
  }
};

TEST_F(SoundKitTest, EachFailureSwitchRefusesItsOperationOnly) {
  Write("data\\sample.wav", ConstantWave(100000));
  Write("data\\music.mod", ModBytes());
  for (int failing = 0; failing < soundkittest::kSwitchedOps; ++failing) {
    // Installed again for each switch, before it is set, so every round walks the life cycle from
    // Startup.
    testmode::Install();
    soundkittest::SetFailing(static_cast<soundkittest::Op>(failing));
    Script script;
    for (auto& [op, step] : script.Steps()) {
      const bool ok = step();
      if (static_cast<int>(op) != failing) {
        EXPECT_TRUE(ok) << "step " << static_cast<int>(op) << " with switch " << failing << ": " << LastError();
        continue;
      }
      EXPECT_FALSE(ok) << "switch " << failing;
      EXPECT_EQ(LastError(), "Refused by test switch");
      // Turned off and repeated at once, since later steps need its result: without Startup, for
      // instance, Init would fail as well. It also shows that a refusal leaves the kit as it was.
      soundkittest::SetFailing(op, false);
      EXPECT_TRUE(step()) << "switch " << failing << " turned off";
    }
  }
}

}  // namespace

// The real back end on SDL's dummy audio driver, which pulls the mix at the device's own pace.
class DeviceKitTest : public ::testing::Test {
 protected:
  // SDL reads the driver's name when audio is initialised, so it must be set before KitInit.
  void SetUp() override { testsupport::SetEnvironment("SDL_AUDIODRIVER", "dummy"); }
  void TearDown() override {
    // The kit is closed first, so the device has stopped pulling before the tap is emptied.
    // Whatever is left in the tap would otherwise turn up in the next test.
    KitClose();
    soundkittest::TapDevice(false);
    soundkittest::TakeDeviceTap();
    testsupport::UnsetEnvironment("SDL_AUDIODRIVER");
  }
  // Polls (with short sleeps) until `done` or about five seconds have passed.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) SDL_Delay(10);
    // Asks once more after the last sleep, so the condition must bear being called again after it
    // was true.
    return done();
  }
  testsupport::ScratchDir scratch_;
};

TEST_F(DeviceKitTest, SamplesAndModulesReachTheDeviceAndEnd) {
  // Written with a slash and loaded below with a backslash, as the kit's callers write their
  // paths.
  testsupport::WriteFile("data/tone.wav", ConstantWave(4410));
  testsupport::WriteFile("data/music.mod", ModBytes());
  ASSERT_TRUE(KitStartup());
  ASSERT_TRUE(KitInit()) << KitErrorMessage(KitLastError());
  ASSERT_TRUE(KitStartBackgroundPlay(0));
  ASSERT_TRUE(KitOpenChannels(32));
  ASSERT_TRUE(KitAllocAutoEffectChannels(6));
  EXPECT_GT(soundkittest::State().outputRate, 0);
  soundkittest::TapDevice(true);

  const KitPlayHandle playing =
      KitPlaySample(KitLoadWaveSample("data\\tone.wav", false), kKitAnyEffectChannel, 100, 22050, 64, 0);
  ASSERT_NE(playing, 0u);
  // The sample lasts 200 ms of real time, far below the limit of the wait.
  EXPECT_TRUE(WaitFor([&] { return KitSamplePlayStatus(playing) == 0; })) << "the sample never ended";
  // A constant wave stays constant when interpolated, so the peak is exact whatever rate the
  // device runs at.
  EXPECT_EQ(Peak(soundkittest::TakeDeviceTap()), kTone);

  const KitModule module = KitLoadModule("data\\music.mod");
  const KitPlayHandle music = KitPlayModule(module, true);
  ASSERT_NE(music, 0u);
  SDL_Delay(200);
  EXPECT_GT(Peak(soundkittest::TakeDeviceTap()), 1000) << "the music is not heard";
  ASSERT_TRUE(KitStopModule(music));
  // Gives the glide and the buffers already mixed time to drain. That part of the tap is thrown
  // away, and the next 100 ms are the ones that count.
  SDL_Delay(100);
  soundkittest::TakeDeviceTap();
  SDL_Delay(100);
  const std::vector<int16_t> after = soundkittest::TakeDeviceTap();
  // Shows that the device is still pulling frames; without it an empty tap would pass for silence.
  EXPECT_GT(Frames(after), 0u);
  EXPECT_EQ(Peak(after), 0) << "sound after the stop";
  EXPECT_TRUE(KitFreeModule(module));
}

TEST_F(DeviceKitTest, NoDeviceMakesInitFail) {
  // Replaces the dummy driver from SetUp with a name SDL does not know, so opening the audio must
  // fail.
  testsupport::SetEnvironment("SDL_AUDIODRIVER", "ombrix-no-such-driver");
  ASSERT_TRUE(KitStartup());
  EXPECT_FALSE(KitInit());
  EXPECT_STREQ(KitErrorMessage(KitLastError()), "Audio device could not be opened");
  EXPECT_EQ(KitLoadWaveSample("data\\tone.wav", false), 0u);
  // A started kit can be closed even though its initialisation failed.
  EXPECT_TRUE(KitClose());
}
