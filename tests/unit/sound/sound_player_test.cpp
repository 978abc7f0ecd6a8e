// SPDX-License-Identifier: GPL-2.0-or-later
// The sound room's player: the one music fade with the menu's and the game's steps, and what a play
// asks the kit for at the rate, volume and priority its caller gives.
#include "sound/sound_player.h"

#include <gtest/gtest.h>

#include "platform/loop/loop_pump.h"
#include "sound/sample_slots.h"
#include "unit/sound/sound_room_fixture.h"

using namespace soundfixture;
using Lines = std::vector<std::string>;

namespace {

struct FadeCase {
  const char* name;
  MusicFade fade;
  bool music;            // a module is playing when the fade starts
  bool closing;          // the desktop asked the program to close before the fade
  uint32_t shortestMs, longestMs;
  Lines lines;
};

const std::string kRefused = "MIDAS reports error as : Invalid handle";

Lines FailedLoggedFade() {
  Lines lines;
  for (int step = 0; step < 26; ++step) lines.insert(lines.end(), {"Error setting module volume in fade", kRefused});
  lines.insert(lines.end(), {"Error stopping module after fade", kRefused, "Error freeing module after fade", kRefused});
  return lines;
}

const FadeCase kFades[] = {
    {"MenuStepsDownToNothing", {0, 10, true, false}, true, false, 260, 300, {}},
    {"GameStepsDownToOne", {1, 20, false, true}, true, false, 500, 540, {}},
    {"GameEndsAtOnceWhenClosing", {1, 20, false, true}, true, true, 0, 5, {}},
    // A close request ends every delay, so the menu's steps go by at once.
    {"MenuClosingStepsDownAtOnce", {0, 10, true, false}, true, true, 0, 30, {}},
    {"MenuLogsEveryRefusedStep", {0, 10, true, false}, false, false, 260, 300, FailedLoggedFade()},
    {"GameLogsNothing", {1, 20, false, true}, false, false, 500, 540, {}},
};

class FadeTest : public SoundRoomTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, StepsTheMusicDownThenStopsAndFreesIt) {
  const FadeCase& c = GetParam();
  GlobalSettings.music = 1;
  testsupport::WriteFile(Dir() / "data" / "data014.pxd", ModBytes());
  SoundStartUp();
  if (c.music) StartMusic("data\\data014.pxd");
  ASSERT_EQ(soundkittest::State().modules, c.music ? 1u : 0u);
  if (c.closing) RequestClose();
  const size_t mark = Mark();
  const uint32_t before = testmode::Now();
  FadeMusic(c.fade);
  const uint32_t took = testmode::Now() - before;
  EXPECT_GE(took, c.shortestMs);
  EXPECT_LE(took, c.longestMs);
  EXPECT_EQ(LinesSince(mark), c.lines);
  EXPECT_EQ(soundkittest::State().modules, 0u);
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeTest, ::testing::ValuesIn(kFades),
                         [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

class PlayTest : public SoundRoomTest {};

// Each argument reaches the kit as given: a swap of rate and volume, or of two callers' priorities, shows.
TEST_F(PlayTest, PlaysTheSlotAtTheRateAndVolumeItIsGiven) {
  GlobalSettings.sfx = 1;
  SoundStartUp();
  SoundAllocateEffects();  // the menu samples are missing: that turns sfx off again
  GlobalSettings.sfx = 1;
  testsupport::WriteFile(Dir() / "data" / "data011.pxd", ConstantWave(22025));
  ASSERT_TRUE(LoadSlotSample(3, "data\\data011.pxd", {"in %s", "not in %s"}));
  const size_t mark = Mark();
  PlaySlotSample(3, 11025, 40, 100);
  PlaySlotSample(3, 22050, 64, 150, PlayLine::AfterPlay);
  ASSERT_EQ(soundkittest::Plays().size(), 2u);
  EXPECT_EQ(soundkittest::Plays()[0].rate, 11025u);
  EXPECT_EQ(soundkittest::Plays()[0].volume, 40);
  EXPECT_EQ(soundkittest::Plays()[1].rate, 22050u);
  EXPECT_EQ(soundkittest::Plays()[1].volume, 64);
  EXPECT_EQ(LinesSince(mark), (Lines{"Playing sample nr 3", "Playing sample nr 3"}));
  EXPECT_TRUE(SlotSamplePlaying(3));
  EXPECT_TRUE(StopSlotSample(3));
  EXPECT_FALSE(SlotSamplePlaying(3));
  EXPECT_TRUE(FreeSlotSample(3));
  EXPECT_EQ(SampleSlots[3].sample, 0u) << "a freed slot still names its sample";
  EXPECT_FALSE(FreeSlotSample(3));
}

}  // namespace
