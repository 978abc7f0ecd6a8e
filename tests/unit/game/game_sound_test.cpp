// SPDX-License-Identifier: GPL-2.0-or-later
// The game's sample slots: loading into a slot, playing it, and the slots' edge cases.
#include <gtest/gtest.h>

#include "game/game_logic.h"
#include "sound/sample_slots.h"
#include "sound/sound_system.h"
#include "unit/sound/sound_room_fixture.h"

using namespace soundfixture;
using Lines = std::vector<std::string>;

namespace {

// Drives the six-line core of the sample slots, load then play, and checks it from three sides:
// the handles left in SampleSlots, the log lines, and the mix that comes out. Each test starts
// from a log mark taken at the end of SetUp, so NewLines holds just what the test itself caused.
// Sounds move on when a test calls Render, so one started without a later Render still holds its
// channel. SampleSlots and GlobalSettings are globals shared with the menu's sounds, which SetUp
// therefore starts up before the game's samples are used.
class GameSoundTest : public SoundRoomTest {
 protected:
  void SetUp() override {
    SoundRoomTest::SetUp();
    GlobalSettings.sfx = 1;
    SoundStartUp();
    SoundAllocateEffects();  // the menu samples are missing: that turns sfx off again
    GlobalSettings.sfx = 1;
    testsupport::WriteFile(Dir() / "data" / "data011.pxd", ConstantWave(22025));
    soundkittest::SetClockDriven(false);
    // Taken last, so that the lines logged by the sound start-up above stay out of NewLines.
    mark_ = Mark();
  }
  Lines NewLines() const { return LinesSince(mark_); }

  CGameLogic game_{0, nullptr};
  size_t mark_ = 0;
};

TEST_F(GameSoundTest, LoadLogsTheFileAndPlayLogsTheSlot) {
  ASSERT_TRUE(game_.LoadSample(3, "data\\data011.pxd"));
  game_.PlaySample(3, 22025, 50);
  EXPECT_EQ(NewLines(), (Lines{"Loaded sound : data\\data011.pxd", "Playing sample nr 3"}));
  EXPECT_EQ(KitSamplePlayStatus(SampleSlots[3].playing), 1);
  const std::vector<int16_t> mix = soundkittest::Render(50000);
  // Volume 64 leaves the wave at its full 16000, so volume 50 gives 16000 * 50 / 64 = 12500.
  EXPECT_EQ(Peak(mix), 16000 * 50 / 64);
  // The wave has 22025 samples and plays at 22025 Hz, which is one second, or 44100 output frames.
  // Rendering 50000 frames leaves room to see it end.
  EXPECT_NEAR(static_cast<double>(AudibleFrames(mix)), 44100.0, 2.0) << "one second of sample at its own rate";
}

TEST_F(GameSoundTest, MissingFileLeavesAnEmptySlotThatPlaysNothing) {
  EXPECT_FALSE(game_.LoadSample(1, "data\\data007.pxd"));
  EXPECT_EQ(SampleSlots[1].sample, 0u);
  game_.PlaySample(1, 22025, 64);
  // The play is logged before it is tried, so the empty slot gives the "Playing" line first and
  // then the two error lines.
  EXPECT_EQ(NewLines(), (Lines{"Error loading sound sound : data\\data007.pxd", "MIDAS reports error as : File not found",
                               "Playing sample nr 1", "Error playing sound 1..",
                               "MIDAS reports error as : Invalid handle"}));
  EXPECT_EQ(SampleSlots[1].playing, 0u);
  EXPECT_EQ(Peak(soundkittest::Render(1000)), 0);
}

TEST_F(GameSoundTest, WithEffectsOffPlayDoesNothingButLoadsStillHappen) {
  GlobalSettings.sfx = 0;
  ASSERT_TRUE(game_.LoadSample(0, "data\\data011.pxd"));
  game_.PlaySample(0, 11000, 40);
  // The effects switch is tested when a sound is played, not when it is loaded, so the load line
  // stands alone.
  EXPECT_EQ(NewLines(), (Lines{"Loaded sound : data\\data011.pxd"}));
  EXPECT_EQ(SampleSlots[0].playing, 0u);
  EXPECT_EQ(KitSamplePlayStatus(SampleSlots[0].playing), 0) << "a slot never played reads as not playing";
}

TEST_F(GameSoundTest, SecondPlayDoesNotStopTheFirst) {
  game_.LoadSample(3, "data\\data011.pxd");
  game_.PlaySample(3, 22025, 50);
  // The slot remembers the newest playing only, so the first handle must be saved before the
  // second play overwrites it.
  const KitPlayHandle first = SampleSlots[3].playing;
  game_.PlaySample(3, 22025, 50);
  EXPECT_NE(SampleSlots[3].playing, first);
  EXPECT_EQ(KitSamplePlayStatus(first), 1);
  EXPECT_EQ(KitSamplePlayStatus(SampleSlots[3].playing), 1);
}

// The one-shot sounds of slot 1 follow each other quickly (the bomb's, the game over's, the menu's).
TEST_F(GameSoundTest, NewLoadFreesTheSlotsPreviousSampleButLetsItsSoundEnd) {
  game_.LoadSample(1, "data\\data011.pxd");
  game_.PlaySample(1, 22025, 64);
  const KitPlayHandle old = SampleSlots[1].playing;
  soundkittest::Render(1000);
  ASSERT_TRUE(game_.LoadSample(1, "data\\data011.pxd"));
  // A count of one means the old sample is no longer counted as loaded, although its sound is
  // still running.
  EXPECT_EQ(soundkittest::State().samples, 1u) << "the old sample is still loaded";
  EXPECT_EQ(KitSamplePlayStatus(old), 1) << "the load cut the old sound";
  const std::vector<int16_t> rest = soundkittest::Render(50000);
  // 1000 of the sound's 44100 frames were rendered before the reload, so 43100 must still be
  // heard.
  EXPECT_NEAR(static_cast<double>(AudibleFrames(rest)), 44100.0 - 1000.0, 2.0) << "the old sound did not play to its end";
  EXPECT_EQ(Peak(rest), 16000);
  EXPECT_EQ(KitSamplePlayStatus(old), 0);
  EXPECT_EQ(soundkittest::State().playingsHeld, 0u) << "the old sample's data outlived its playing";
}

TEST_F(GameSoundTest, ManyGamesOfReloadsPileUpNoSamples) {
  for (int game = 0; game < 50; ++game) {
    for (int slot = 0; slot < kSampleSlots; ++slot) {
      ASSERT_TRUE(game_.LoadSample(slot, "data\\data011.pxd"));
      game_.PlaySample(slot, 22025, 64);
    }
    // The loop renders 50 * 200 = 10000 frames in all, fewer than the 44100 of one sound, so no
    // sound reaches its end while the slots are being reloaded.
    soundkittest::Render(200);
  }
  EXPECT_EQ(soundkittest::State().samples, static_cast<size_t>(kSampleSlots));
  soundkittest::Render(50000);
  EXPECT_EQ(soundkittest::State().playingsHeld, 0u);
}

TEST_F(GameSoundTest, SlotFreedElsewhereLoadsAgainWithoutHarm) {
  game_.LoadSample(0, "data\\data011.pxd");
  game_.LoadSample(1, "data\\data011.pxd");
  game_.PlaySample(0, 11000, 40);
  // Samples stopped and freed behind the slots' back leave stale handles in them.
  KitStopSample(SampleSlots[0].playing);
  KitFreeSample(SampleSlots[0].sample);
  KitFreeSample(SampleSlots[1].sample);
  // Marked after the frees, so that the lines compared below come from the two reloads: a
  // complaint about a stale handle would show up there.
  const size_t mark = Mark();
  ASSERT_TRUE(game_.LoadSample(0, "data\\data011.pxd"));
  ASSERT_TRUE(game_.LoadSample(1, "data\\data011.pxd"));
  EXPECT_EQ(LinesSince(mark), (Lines{"Loaded sound : data\\data011.pxd", "Loaded sound : data\\data011.pxd"}));
  EXPECT_EQ(soundkittest::State().samples, 2u);
}

TEST_F(GameSoundTest, MenuSoundsKeepTheirChannelsFromGameSounds) {
  testsupport::WriteFile(Dir() / "data" / "data001.pxd", ConstantWave(22050));
  testsupport::WriteFile(Dir() / "data" / "data002.pxd", ConstantWave(22050));
  LoadMenuSamples();
  // Nothing is rendered in this test, so all six one-second menu sounds are still playing when the
  // game asks for a channel.
  for (int i = 0; i < 6; ++i) PlayMenuSample(1, 22050);
  game_.LoadSample(3, "data\\data011.pxd");
  const size_t mark = Mark();
  game_.PlaySample(3, 22025, 50);
  EXPECT_EQ(LinesSince(mark), (Lines{"Playing sample nr 3", "Error playing sound 3..",
                                     "MIDAS reports error as : No free channel"}));
  PlayMenuSample(2, 22050);
  EXPECT_NE(SampleSlots[2].playing, 0u) << "a menu sound takes the channel of the oldest menu sound";
}

TEST_F(GameSoundTest, SlotsOutsideTheTableAreRefused) {
  EXPECT_FALSE(game_.LoadSample(6, "data\\data011.pxd"));
  EXPECT_FALSE(game_.LoadSample(-1, "data\\data011.pxd"));
  game_.PlaySample(6, 22025, 64);
  game_.PlaySample(-1, 22025, 64);
  PlayMenuSample(7, 22050);
  // The refusal is silent: neither the loads nor the plays write a log line.
  EXPECT_EQ(NewLines(), Lines{});
  EXPECT_EQ(soundkittest::State().samples, 0u);
}

}  // namespace
