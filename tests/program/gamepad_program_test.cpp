// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program played with game controllers alone: one skips the intro and starts a game, is
// pulled out, and another plugged in mid-game plays it to the second level and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "game/game_logic.h"
#include "platform/input/input_gamepad_headless.h"
#include "platform/core/core_test_mode.h"
#include "program/autoplayer.h"
#include "program/program_harness.h"

namespace {

using gamepadtest::PadButton;
using programtest::kMenuUp;

constexpr int kFirstPad = 1;
constexpr int kSecondPad = 2;
// The harness compares whole log lines, so this must match the logged text exactly or its step
// never fires.
const std::string kFirstLevel = "****** Changing level to level 1";

// The clock is read when the step fires, not when the script is built, so the tap lands at that
// moment.
std::function<void()> TapButton(int pad, PadButton button) {
  return [pad, button] { gamepadtest::TapButton(pad, button, testmode::Now()); };
}

TEST(GamepadProgram, ControllersAlonePlayAGameFromTheIntroToTheQuit) {
  constexpr uint32_t kGiveUpMs = 20 * 60 * 1000;  // virtual time
  uint32_t started = 0;
  autoplayer::Options player;
  player.gamepad = kSecondPad;
  // The time limit runs from the first call, not from the program's start; zero marks that no call
  // has come yet.
  player.done = [&started](const CGameLogic& game) {
    if (started == 0) started = testmode::Now();
    const autoplayer::Seen& report = autoplayer::Report();
    const bool quiet = game.pieceY <= kCellSize && game.effectPending == 0 && game.armedWeapon == 0;
    // Running out of time also returns true, so the level and bomb counts are checked again after
    // the run.
    return (game.level >= 2 && report.bombsFired >= 1 && quiet) || testmode::Now() - started > kGiveUpMs;
  };
  int padsInGame = -1;

  programtest::Run run;
  run.settings = programtest::Settings({});
  // A step with an empty line follows the one before it after its delay alone. Occurrences count
  // from the start of the log, so the second kMenuUp is the return from the game.
  run.steps = {
      {"About to create avi surface", 1, 300, [] { gamepadtest::Plug(kFirstPad); }},
      {"", 1, 0, TapButton(kFirstPad, PadButton::Back)},   // skips the intro
      {kMenuUp, 1, 300, TapButton(kFirstPad, PadButton::Start)},
      {kFirstLevel, 1, 300,
       [&] {
         gamepadtest::Unplug(kFirstPad);
         gamepadtest::Plug(kSecondPad);
         // Counted after the swap; -1 would mean this step never ran.
         padsInGame = gamepadtest::PluggedPads();
         autoplayer::Start(player);
       }},
      {kMenuUp, 2, 300, TapButton(kSecondPad, PadButton::DpadUp)},
      {"", 1, 400, TapButton(kSecondPad, PadButton::A)},  // quit
  };
  const programtest::Outcome outcome = programtest::RunProgram(run);
  autoplayer::Stop();
  const autoplayer::Seen& report = autoplayer::Report();

  // An unmet step holds back all later ones: 3 here would mean the first level was never logged.
  EXPECT_EQ(outcome.stepsDone, run.steps.size());
  EXPECT_EQ(padsInGame, 1);
  EXPECT_TRUE(report.escaped) << "the player's goals were not met in time";
  EXPECT_GE(report.highestLevel, 2);
  EXPECT_GE(report.bombsFired, 1);
  // Stops the test here, as back() needs a non-empty log.
  ASSERT_FALSE(outcome.log.empty());
  EXPECT_EQ(outcome.log.back(), programtest::kClosingBanner) << "the quit entry, chosen with A";
}

}  // namespace
