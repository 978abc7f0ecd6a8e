// SPDX-License-Identifier: GPL-2.0-or-later
// Presses across a change of screen, in whole runs: a key or button that leads to a new screen or
// wait, pressed as long as a player presses it or held on, counts there only after its release.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_keys.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/core/core_window.h"
#include "platform/core/core_test_mode.h"
#include "program/program_harness.h"

namespace {

using programtest::kMenuUp;
using programtest::Outcome;
using programtest::SeenAt;
using programtest::Step;

const std::string kIntroStarts = "About to create avi surface";
const std::string kGameStarts = "All Game fields set up and ready for use..";
const std::string kHelpShown = "Finished decoding pcx file : help.pcx";
const std::string kCreditsShown = "Finished decoding pcx file : credits.pcx";
const std::string kAlarmLoaded = "Loaded sound : data\\data003.pxd";
const std::string kAlertOver = "Finished decoding pcx file : frame1.pcx";
const std::string kLevelLoaded = "level loaded";
const std::string kGameOverShown = "Loaded sound : data\\data009.pxd";
const std::string kHardDrop = "Playing sample nr 4";
const std::string kQuit = "quit selected..";
const std::string kSoundDown = "Cleaning up Sound engine...";

constexpr uint32_t kPress = 80;    // a player's press
constexpr uint32_t kHold = 3000;   // held on well into the new screen
constexpr uint32_t kWatchMs = 2000;  // how long the new screen is watched before the run is closed

// The key, or the left button (0), down for `ms` from now.
std::function<void()> Press(int virtualKey, uint32_t ms) {
  if (virtualKey != 0) return programtest::Tap(virtualKey, ms);
  return [ms] {
    const uint32_t now = testmode::Now();
    mousetest::SetMouseScript({{now, 0, 0, 0, 0, true}, {now + ms, 0, 0, 0, 0, false}});
  };
}

// Steps from the first menu to the entry `downs` below the first, each move after the last one's pause.
std::vector<Step> ToEntry(int downs) {
  std::vector<Step> steps = {{kMenuUp, 1, 300, nullptr}};
  for (int i = 0; i < downs; ++i) steps.push_back({"", 1, 400, programtest::Tap(VK_DOWN)});
  steps.push_back({"", 1, 400, nullptr});
  return steps;
}

// A screen that must stay: from the `fromCount`-th `from` line, at least `leastMs` pass before the
// `toCount`-th `to` line (or it never comes).
struct Stay {
  std::string from;
  int fromCount;
  std::string to;
  int toCount;
  uint32_t leastMs;
};

struct ScreenChange {
  std::string name;
  std::vector<Step> reach;  // up to the moment of the press
  int key;                  // 0: the left button
  uint32_t pressMs;
  std::string shown;        // the line (its `shownCount`-th copy) that shows the new screen,
  int shownCount;           // watched for `watchMs` from there before the run is closed
  uint32_t watchMs;
  std::vector<std::pair<std::string, int>> counts;  // lines and how often the whole run logs them
  std::vector<Stay> stays;
};

void PrintTo(const ScreenChange& c, std::ostream* out) { *out << c.name; }

class ScreenChangeTest : public testing::TestWithParam<ScreenChange> {};

TEST_P(ScreenChangeTest, APressCountsOnTheNewScreenOnlyAfterItsRelease) {
  const ScreenChange& c = GetParam();
  programtest::Run run;
  run.settings = programtest::Settings({});
  run.steps = c.reach;
  run.steps.back().action = Press(c.key, c.pressMs);
  run.steps.push_back({c.shown, c.shownCount, c.watchMs, [] { RequestClose(); }});
  const Outcome outcome = programtest::RunProgram(run);
  ASSERT_EQ(outcome.stepsDone, run.steps.size()) << "the run stopped early";
  for (const auto& [line, count] : c.counts) {
    EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), line), count) << line;
  }
  for (const Stay& stay : c.stays) {
    const uint32_t from = SeenAt(outcome, stay.from, stay.fromCount);
    const uint32_t to = SeenAt(outcome, stay.to, stay.toCount);
    ASSERT_NE(from, UINT32_MAX) << stay.from;
    if (to != UINT32_MAX) EXPECT_GE(to - from, stay.leastMs) << stay.from << " to " << stay.to;
  }
}

// From the intro, from the menu, from a game and through its ending, with a player's press and with
// a key held on.
std::vector<ScreenChange> Cases() {
  const std::vector<Step> intro = {{kIntroStarts, 1, 300, nullptr}};
  const std::vector<Step> help = ToEntry(2), credits = ToEntry(3);
  const std::vector<Step> menu = ToEntry(0);
  const std::vector<Step> alert = {{kMenuUp, 1, 300, programtest::Tap(VK_RETURN)}, {kAlarmLoaded, 1, 300, nullptr}};
  const std::vector<Step> game = {{kMenuUp, 1, 300, programtest::Tap(VK_RETURN)}, {kLevelLoaded, 1, 1000, nullptr}};
  std::vector<Step> gameOver = game;
  gameOver.back().action = programtest::Tap(VK_ESCAPE, kPress);
  gameOver.push_back({kGameOverShown, 1, 300, nullptr});
  std::vector<Step> helpUp = help;
  helpUp.back().action = programtest::Tap(VK_RETURN, kPress);
  helpUp.push_back({kHelpShown, 1, 300, nullptr});
  std::vector<Step> helpUpByClick = help;
  helpUpByClick.back().action = Press(0, kPress);
  helpUpByClick.push_back({kHelpShown, 1, 300, nullptr});

  // The menu that follows is watched: no game starts, and no second showing of the picture.
  const std::pair<std::string, int> noGame = {kGameStarts, 0}, oneGame = {kGameStarts, 1};
  const std::pair<std::string, int> helpOnce = {kHelpShown, 1};
  const std::pair<std::string, int> creditsOnce = {kCreditsShown, 2};  // and again at quit
  // A picture chosen from the menu stays until the close request ends the run (kWatchMs later).
  const Stay helpStays = {kHelpShown, 1, kMenuUp, 2, kWatchMs}, creditsStay = {kCreditsShown, 1, kMenuUp, 2, kWatchMs};
  const Stay alertBlinks = {kAlarmLoaded, 1, kAlertOver, 1, 12 * 500};
  const Stay gameOverStays = {kGameOverShown, 1, kMenuUp, 2, 2500};
  const Stay creditsAtQuitStay = {kQuit, 1, kSoundDown, 1, kWatchMs};

  std::vector<ScreenChange> cases;
  for (uint32_t ms : {kPress, kHold}) {
    const std::string length = ms == kPress ? "Pressed" : "Held";
    auto add = [&](const char* what, const std::vector<Step>& reach, int key, const std::string& shown, int shownCount,
                   std::vector<std::pair<std::string, int>> counts, std::vector<Stay> stays,
                   uint32_t watchMs = kWatchMs) {
      cases.push_back({what + length, reach, key, ms, shown, shownCount, watchMs, std::move(counts), std::move(stays)});
    };
    add("IntroSpaceToMenu", intro, VK_SPACE, kMenuUp, 1, {noGame}, {});
    add("IntroEnterToMenu", intro, VK_RETURN, kMenuUp, 1, {noGame}, {});
    add("IntroClickToMenu", intro, 0, kMenuUp, 1, {noGame}, {});
    add("MenuEnterToHelp", help, VK_RETURN, kHelpShown, 1, {helpOnce}, {helpStays});
    add("MenuSpaceToHelp", help, VK_SPACE, kHelpShown, 1, {helpOnce}, {helpStays});
    add("MenuClickToHelp", help, 0, kHelpShown, 1, {helpOnce}, {helpStays});
    add("MenuEnterToCredits", credits, VK_RETURN, kCreditsShown, 1, {creditsOnce}, {creditsStay});
    add("MenuClickToCredits", credits, 0, kCreditsShown, 1, {creditsOnce}, {creditsStay});
    add("HelpEscapeToMenu", helpUp, VK_ESCAPE, kMenuUp, 2, {helpOnce}, {});
    add("HelpSpaceToMenu", helpUp, VK_SPACE, kMenuUp, 2, {helpOnce}, {});
    add("HelpEnterToMenu", helpUp, VK_RETURN, kMenuUp, 2, {helpOnce}, {});
    add("HelpClickToMenu", helpUpByClick, 0, kMenuUp, 2, {helpOnce}, {});
    // The alert is watched to its end: all twelve blinks, whatever was held when it began.
    add("MenuEnterToTheAlert", menu, VK_RETURN, kAlarmLoaded, 1, {oneGame}, {alertBlinks}, 8000);
    add("MenuSpaceToTheAlert", menu, VK_SPACE, kAlarmLoaded, 1, {oneGame}, {alertBlinks}, 8000);
    add("MenuClickToTheAlert", menu, 0, kAlarmLoaded, 1, {oneGame}, {alertBlinks}, 8000);
    // Space cuts the alert short and may still be down when the game begins: no hard drop.
    add("AlertSpaceToTheGame", alert, VK_SPACE, kLevelLoaded, 1, {oneGame, {kHardDrop, 0}}, {});
    add("GameEscapeToGameOver", game, VK_ESCAPE, kGameOverShown, 1, {oneGame}, {gameOverStays}, 3000);
    add("GameOverSpaceToMenu", gameOver, VK_SPACE, kMenuUp, 2, {oneGame}, {});
    add("GameOverEnterToMenu", gameOver, VK_RETURN, kMenuUp, 2, {oneGame}, {});
    add("GameOverEscapeToMenu", gameOver, VK_ESCAPE, kMenuUp, 2, {oneGame}, {});
    add("MenuEnterToQuitCredits", ToEntry(4), VK_RETURN, kQuit, 1, {noGame}, {creditsAtQuitStay});
    add("MenuSpaceToQuitCredits", ToEntry(4), VK_SPACE, kQuit, 1, {noGame}, {creditsAtQuitStay});
    add("MenuClickToQuitCredits", ToEntry(4), 0, kQuit, 1, {noGame}, {creditsAtQuitStay});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenChangeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ScreenChange>& info) { return info.param.name; });

}  // namespace
