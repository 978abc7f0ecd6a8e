// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's move and select sounds and the music fade, on a kit brought up by the start-up chain.
#include <gtest/gtest.h>

#include "game/game_logic.h"
#include "sound/sample_slots.h"
#include "sound/sound_system.h"
#include "unit/sound/sound_room_fixture.h"

using namespace soundfixture;

namespace {

// Plays, frees and reloads the menu's two samples and fades its music, then checks the log, the
// sample slots and the test kit's counts of live samples and modules. SetUp turns sound on and
// writes the select sound and the music; StartSound adds the move sound if wanted and runs the
// start-up calls. The tests take a log mark after that, so start-up lines do not mix with the
// lines they compare.
constexpr int kMove = 1;
constexpr int kSelect = 2;
constexpr int kMenuRate = 22050;

class MenuSoundTest : public SoundRoomTest {
 protected:
  void SetUp() override {
    SoundRoomTest::SetUp();
    GlobalSettings.sfx = 1;
    GlobalSettings.music = 1;
    // The move sound, data001.pxd, is left to StartSound, so that a test can start up without it.
    testsupport::WriteFile(Dir() / "data" / "data002.pxd", ConstantWave(22050));
    testsupport::WriteFile(Dir() / "data" / "data014.pxd", ModBytes());
  }
  // Start-up as far as the menu; returns the log mark after it.
  size_t StartSound(bool withMoveSound = true) {
    // The file must be on disk before SoundAllocateEffects, which loads the menu samples. A
    // missing one turns sfx off.
    if (withMoveSound) testsupport::WriteFile(Dir() / "data" / "data001.pxd", ConstantWave(22050));
    SoundStartUp();
    SoundStartMenuMusic();
    SoundAllocateEffects();
    return Mark();
  }
};

// A failed move sound does not stop the loading: the select sound still lands in slot 2. Yet sfx
// ends up 0, and from then on the calls return without a log line, in the menu and in the game
// alike.
TEST_F(MenuSoundTest, MissingMoveSoundStillLoadsTheSelectSoundThenSilencesTheRun) {
  StartSound(false);
  EXPECT_TRUE(testsupport::ContainsInOrder(
      LogLines(), {"Error loading sound for move in menu", "MIDAS reports error as : File not found", "Loaded select sound"}));
  EXPECT_EQ(GlobalSettings.sfx, 0);
  EXPECT_EQ(SampleSlots[kMove].sample, 0u);
  EXPECT_NE(SampleSlots[kSelect].sample, 0u);
  const size_t mark = Mark();
  PlayMenuSample(kSelect, kMenuRate);
  FreeMenuSamples();
  LoadMenuSamples();
  CGameLogic(0, nullptr).PlaySample(kSelect, 22025, 64);
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{}) << "menu and game are silent once sfx is off";
  EXPECT_EQ(SampleSlots[kSelect].playing, 0u);
}

// Nothing has played, so there is no playing to stop and both stops are logged as errors. The
// samples are freed all the same, and the count goes from 2 to 0.
TEST_F(MenuSoundTest, FreeingBeforeAnyMoveLogsTheEmptyStopsAndFreesBoth) {
  const size_t mark = StartSound();
  ASSERT_EQ(soundkittest::State().samples, 2u);
  FreeMenuSamples();
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Error stopping move sample", "Error stopping select sample"}));
  EXPECT_EQ(soundkittest::State().samples, 0u);
}

TEST_F(MenuSoundTest, TwoQuickMovesPlayTheMoveSoundTwice) {
  const size_t mark = StartSound();
  PlayMenuSample(kMove, kMenuRate);
  const KitPlayHandle first = SampleSlots[kMove].playing;
  PlayMenuSample(kMove, kMenuRate);
  const KitPlayHandle second = SampleSlots[kMove].playing;
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  // Two handles, both still playing, mean that the sounds overlap. The slot remembers just the
  // latest one, which is why the first is copied before the second play.
  EXPECT_NE(first, second);
  EXPECT_EQ(KitSamplePlayStatus(first), 1) << "the second playing stopped the first";
  EXPECT_EQ(KitSamplePlayStatus(second), 1);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Playing sample nr 1", "Playing sample nr 1"}));
}

// A stopped playing is still a playing, so stopping it again succeeds; a freed sample is refused.
TEST_F(MenuSoundTest, FreeingAfterPlayingStopsQuietlyAndStaleSamplesAreRefused) {
  StartSound();
  PlayMenuSample(kMove, kMenuRate);
  PlayMenuSample(kSelect, kMenuRate);
  const size_t mark = Mark();
  FreeMenuSamples();
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{});
  // The second call logs failed frees but no failed stops, because the old playings can still be
  // stopped. The mark from before the first call still serves, as that call logged nothing.
  FreeMenuSamples();
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Error deallocations move sample",
                                                        "Error deallocation selection sample"}));
}

// The "Playing" line is written before the kit is asked, so it appears even when the play fails.
// The slot's playing handle is then 0.
TEST_F(MenuSoundTest, FailedPlayIsLoggedWithTheKitsReason) {
  const size_t mark = StartSound();
  soundkittest::SetFailing(soundkittest::Op::PlaySample);
  PlayMenuSample(kSelect, kMenuRate);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Playing sample nr 2", "Error playing sound 2..",
                                                        "MIDAS reports error as : Refused by test switch"}));
  EXPECT_EQ(SampleSlots[kSelect].playing, 0u);
}

// The count goes 2 after start-up, 0 after the free, 2 with the game's samples and 2 again after
// the reload. If loading did not first free what the slots hold, it would end at 4.
TEST_F(MenuSoundTest, ReloadingAfterAGameReleasesWhatTheGameLeftInTheSlots) {
  StartSound();
  FreeMenuSamples();
  CGameLogic game(0, nullptr);
  ASSERT_TRUE(game.LoadSample(kMove, "data\\data002.pxd"));
  ASSERT_TRUE(game.LoadSample(kSelect, "data\\data002.pxd"));
  LoadMenuSamples();
  EXPECT_EQ(soundkittest::State().samples, 2u) << "the game's samples in slots 1 and 2 were not freed";
}

TEST_F(MenuSoundTest, FadeTakesAboutAQuarterSecondThenStopsAndFreesTheMusic) {
  const size_t mark = StartSound();
  soundkittest::StartCapture();
  const uint32_t before = testmode::Now();
  FadeOutMusic();
  const uint32_t took = testmode::Now() - before;
  // The menu's fade takes 26 steps of 10 ms, which makes 260 ms; the upper limit leaves room for a
  // little overhead.
  EXPECT_GE(took, 260u);
  EXPECT_LT(took, 300u);
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{});
  EXPECT_EQ(soundkittest::State().modules, 0u);
  const std::vector<int16_t> heard = soundkittest::TakeCapture();
  // A quarter second at 44100 frames a second is 11025 frames. This must hold before the next
  // check, which subtracts 2000 from the frame count.
  ASSERT_GT(Frames(heard), 44100u / 4);
  EXPECT_GT(Peak(heard, 0, 2000), Peak(heard, Frames(heard) - 2000)) << "the music did not fade";
  EXPECT_EQ(Peak(soundkittest::Render(1000)), 0) << "music after the fade";
}

// The switches go off after loading, so there are two samples and one module that could be freed.
// Both counts stay as they were, and the unmoved clock shows that the fade skipped its delays too.
TEST_F(MenuSoundTest, WithTheSwitchesOffTheRoutinesDoNothing) {
  StartSound();
  GlobalSettings.sfx = 0;
  GlobalSettings.music = 0;
  const size_t mark = Mark();
  const uint32_t before = testmode::Now();
  PlayMenuSample(kMove, kMenuRate);
  FreeMenuSamples();
  FadeOutMusic();
  LoadMenuSamples();
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{});
  EXPECT_EQ(testmode::Now(), before) << "the fade waited";
  EXPECT_EQ(soundkittest::State().samples, 2u);
  EXPECT_EQ(soundkittest::State().modules, 1u);
}

}  // namespace
