// SPDX-License-Identifier: GPL-2.0-or-later
// The pause in the test back end: what a lost focus and the pause keys stop on each kind of screen,
// the clock that stands still, the keys the game does not see, and a close request that ends it.
#include <gtest/gtest.h>

#include "platform/input/input_keys.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_headless.h"
#include "platform/loop/loop_clock.h"
#include "platform/loop/loop_pause.h"
#include "platform/loop/loop_pause_headless.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"

namespace {

// Virtual time, in milliseconds, at which each test here begins. The tests give event times as
// offsets from it, so kStart + 100 is 1100.
constexpr uint32_t kStart = 1000;

class PauseTest : public ::testing::Test {
 protected:
  // Each tick count read returns the present time and then moves the clock on by the step of 1,
  // while testmode::Now() reads it without moving it. The exact times expected below rest on this
  // step.
  void SetUp() override { testmode::Install({.clockStart = kStart, .clockStep = 1}); }
  void TearDown() override { testmode::Remove(); }
  // Polls the tick count until virtual time reaches `time`; returns the last tick count read.
  static uint32_t RunUntil(uint32_t time) {
    // Stays 0 if the time has already been reached, since nothing is then read. Otherwise the last
    // read is one short of the target: running to 1100 returns 1099 and leaves the clock at 1100.
    uint32_t tick = 0;
    while (testmode::Now() < time) tick = GetTickCount();
    return tick;
  }
};

struct ScreenCase {
  const char* name;
  FocusPause what;
  bool everything;  // a lost focus stops everything, not only the sound
};

class FocusLossTest : public PauseTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FocusLossTest, StopsTheGameOnlyWhereTheScreenPlaysOnByItself) {
  const ScreenCase& c = GetParam();
  SetFocusPause(c.what);
  pausetest::LoseFocus(kStart + 100, kStart + 600);
  bool pausedMidway = false, soundHeldMidway = false;
  // A pause is spent inside one GetTickCount call, so only a callback timed within it can look at
  // the paused state. It writes to locals by reference and so must fire before the test returns;
  // the run to kStart + 700 sees to that.
  testmode::At(kStart + 300, [&] {
    pausedMidway = pausetest::Paused();
    soundHeldMidway = pausetest::SoundHeld();
  });
  RunUntil(kStart + 100);
  // Paused, the call does not return before the focus is back, and then with the time it began.
  EXPECT_EQ(GetTickCount(), kStart + 100);
  // With everything paused, the read begun at 1100 returns once the focus is back at 1600, and its
  // own step makes 1601. With only the sound held, it steps straight to 1101.
  EXPECT_EQ(testmode::Now(), c.everything ? kStart + 601 : kStart + 101);
  RunUntil(kStart + 700);
  EXPECT_TRUE(soundHeldMidway) << "a lost focus always pauses the sound";
  EXPECT_EQ(pausedMidway, c.everything);
  EXPECT_FALSE(pausetest::SoundHeld());
  EXPECT_FALSE(pausetest::Paused());
  EXPECT_EQ(pausetest::StoodStill(), c.everything ? 500u : 0u);
  // Virtual time is 1700 here in both cases. Less the 500 that stood still, the paused game reads
  // 1200.
  EXPECT_EQ(GetTickCount(), c.everything ? kStart + 200 : kStart + 700) << "the tick count goes on from where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Screens, FocusLossTest,
                         ::testing::Values(ScreenCase{"MenuHelpCreditsQuit", FocusPause::SoundOnly, false},
                                           ScreenCase{"GameAndIntro", FocusPause::Everything, true}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(PauseTest, APressDuringThePauseIsNeverSeenAndAKeyHeldThroughItIs) {
  WNDCLASSA windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "PAUSEWIN";
  // The check for key messages further down means something only if there is a window that could
  // receive them.
  ASSERT_TRUE(RegisterClassA(windowClass));
  ASSERT_NE(CreateWindowExA(0, "PAUSEWIN", "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr), nullptr);
  SetFocusPause(FocusPause::Everything);
  testmode::PressKey(VK_LEFT);
  pausetest::LoseFocus(kStart + 10, kStart + 100);
  testmode::TapKey(VK_SPACE, kStart + 40);
  // Held for 100 from 1060, so it is released at 1160, after the pause has ended at 1100. Space is
  // already up by then.
  testmode::TapKey(VK_RETURN, kStart + 60, 100);
  RunUntil(kStart + 20);
  EXPECT_EQ(testmode::Now(), kStart + 101);
  EXPECT_TRUE(KeyDown(VK_LEFT)) << "held through the pause";
  EXPECT_FALSE(KeyDown(VK_SPACE));
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "a press during the pause posted a key message";
  EXPECT_TRUE(KeyDown(VK_RETURN)) << "pressed during the pause and still held: the player holds it now";
}

// The pause keys: P or Pause pauses a game, and P, Pause or Escape resumes it.
struct KeyPauseCase {
  const char* name;
  int pauseKey;
  int resumeKey;
};

class KeyPauseTest : public PauseTest, public ::testing::WithParamInterface<KeyPauseCase> {};

TEST_P(KeyPauseTest, APauseKeyStopsAGameUntilAResumeKey) {
  const KeyPauseCase& c = GetParam();
  SetFocusPause(FocusPause::Everything);
  testmode::TapKey(c.pauseKey, kStart + 50);
  // The pause lasts from 1050 to 2050, and the resuming key stays down until 2550, well after the
  // game runs again.
  testmode::TapKey(c.resumeKey, kStart + 1050, 500);
  bool pausedMidway = false, soundHeldMidway = false;
  testmode::At(kStart + 500, [&] {
    pausedMidway = pausetest::Paused();
    soundHeldMidway = pausetest::SoundHeld();
  });
  RunUntil(kStart + 50);
  EXPECT_EQ(GetTickCount(), kStart + 50);
  EXPECT_EQ(testmode::Now(), kStart + 1051);
  EXPECT_TRUE(pausedMidway);
  EXPECT_TRUE(soundHeldMidway);
  EXPECT_FALSE(pausetest::Paused());
  EXPECT_EQ(pausetest::StoodStill(), 1000u);
  EXPECT_FALSE(KeyDown(c.resumeKey)) << "the key that resumed is not seen while it is held";
  RunUntil(kStart + 1600);
  EXPECT_FALSE(KeyDown(c.resumeKey));
  // By now the clock is at 2600, past the release at 2550. Where Escape was also the resuming key,
  // this shows that it is hidden only for that one press.
  testmode::PressKey(VK_ESCAPE);
  EXPECT_TRUE(KeyDown(VK_ESCAPE)) << "a new press after the release is seen";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPauseTest,
                         ::testing::Values(KeyPauseCase{"PThenP", VK_P, VK_P},
                                           KeyPauseCase{"PauseThenPause", VK_PAUSE, VK_PAUSE},
                                           KeyPauseCase{"PThenEscape", VK_P, VK_ESCAPE},
                                           KeyPauseCase{"PauseThenEscape", VK_PAUSE, VK_ESCAPE}),
                         [](const ::testing::TestParamInfo<KeyPauseCase>& info) { return std::string(info.param.name); });

TEST_F(PauseTest, PauseKeysDoNothingInTheMenuAndAreNeverSeen) {
  SetFocusPause(FocusPause::SoundOnly);
  testmode::TapKey(VK_P, kStart + 10);
  RunUntil(kStart + 20);
  EXPECT_FALSE(pausetest::Paused());
  EXPECT_FALSE(pausetest::SoundHeld());
  testmode::PressKey(VK_ESCAPE);
  EXPECT_TRUE(KeyDown(VK_ESCAPE)) << "Escape is an ordinary key when no pause is on";
}

TEST_F(PauseTest, ACloseRequestEndsThePauseSoTheProgramCanWindDown) {
  SetFocusPause(FocusPause::Everything);
  pausetest::LoseFocus(kStart + 10, kStart + 100000);
  testmode::At(kStart + 500, [] { RequestClose(); });
  RunUntil(kStart + 20);
  // The focus would not return until 101000, so a time this early shows that the close request at
  // 1500 ended the pause.
  EXPECT_LE(testmode::Now(), kStart + 510);
  EXPECT_FALSE(pausetest::Paused());
  EXPECT_TRUE(KeyDown(VK_ESCAPE)) << "the close request reads as Escape";
}

TEST_F(PauseTest, AHeldOutputMixesNothingOfThePausedTime) {
  ASSERT_TRUE(KitStartup() && KitInit() && KitStartBackgroundPlay(0) && KitOpenChannels(2));
  soundkittest::StartCapture();
  SetFocusPause(FocusPause::Everything);
  pausetest::LoseFocus(kStart + 100, kStart + 600);
  // Stops right where the focus goes, so the first read of the next run is the one that spans the
  // pause.
  RunUntil(kStart + 100);
  RunUntil(kStart + 700);
  const std::vector<int16_t> captured = soundkittest::TakeCapture();
  // Of the 700 ms run, 100 before the pause and 100 after it are mixed. The factor 2 is for the
  // two samples, left and right, in each frame.
  EXPECT_EQ(captured.size(), 2u * 200 * soundkittest::kRenderRate / 1000) << "the 500 paused ms were not mixed";
  KitCloseChannels();
  KitStopBackgroundPlay();
  KitClose();
}

}  // namespace
