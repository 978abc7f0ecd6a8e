// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs with the window's focus taken away on each kind of screen: where everything stops,
// nothing on the screen or in the game moves while the focus is away, the game and its sound go on
// from where they stopped, and the log is the same as a run that kept the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game/game_logic.h"
#include "platform/display/display.h"
#include "platform/display/display_headless.h"
#include "platform/input/input_keys.h"
#include "platform/sound/sound_kit_headless.h"
#include "platform/loop/loop_pause_headless.h"
#include "platform/core/core_test_mode.h"
#include "program/program_harness.h"

namespace {

using programtest::kMenuUp;

const std::string kIntro = "About to create avi surface";
const std::string kAlarmLoaded = "Loaded sound : data\\data003.pxd";
const std::string kFirstLevel = "****** Changing level to level 1";
const std::string kGameOver = "Game over..:";

// What the screen and the game look like at one moment.
struct Snapshot {
  std::vector<uint8_t> screen;
  int32_t pieceY = -1, score = -1, level = -1;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot shot;
  if (const IDirectDrawSurface* primary = displaytest::Primary()) {
    const uint8_t* memory = primary->Memory();
    shot.screen.assign(memory, memory + static_cast<size_t>(primary->Pitch()) * primary->Height());
  }
  if (GameLogic != nullptr) {
    shot.pieceY = GameLogic->pieceY;
    shot.score = GameLogic->score;
    shot.level = GameLogic->level;
  }
  return shot;
}

struct Away {
  bool on = false;
  size_t insertAt = 0;      // the step's place in the script
  std::string logLine;      // it waits for this line (empty: for nothing) ...
  int occurrence = 1;
  uint32_t delayMs = 0;     // ... and takes the focus away this much later
  uint32_t awayMs = 0;
  int pauseKey = 0;         // in place of the focus: this key pauses, the next one resumes
  int resumeKey = 0;
};

struct Seen {
  programtest::Outcome outcome;
  std::vector<int16_t> alertSound;  // the mix from the alarm's load to the first level change
  bool pausedMidway = false, soundHeldMidway = false;
  Snapshot early, late;             // just after the focus went and just before it came back
  uint32_t stoodStill = 0;
};

// Skip the intro, start a game, let it top out by itself, back to the menu, quit.
Seen Play(const Away& away) {
  Seen seen;
  programtest::Run run;
  run.settings = programtest::Settings({});
  run.steps = {
      {kIntro, 1, 300, programtest::Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, programtest::Tap(VK_RETURN)},
      {kAlarmLoaded, 1, 0, [] { soundkittest::StartCapture(); }},
      {kFirstLevel, 1, 0, [&seen] { seen.alertSound = soundkittest::TakeCapture(); }},
      {kMenuUp, 2, 300, programtest::Tap(VK_UP)},
      {"", 1, 400, programtest::Tap(VK_RETURN)},  // quit
  };
  if (away.on) {
    // The step itself takes no time, so the steps after it come when they would without it.
    programtest::Step step{away.logLine, away.occurrence, 0, [&seen, away] {
                             const uint32_t at = testmode::Now() + away.delayMs;
                             if (away.pauseKey != 0) {
                               testmode::TapKey(away.pauseKey, at);
                               testmode::TapKey(away.resumeKey, at + away.awayMs, 600);  // held long
                             } else {
                               pausetest::LoseFocus(at, at + away.awayMs);
                             }
                             testmode::At(at + 20, [&seen] {
                               seen.early = Take();
                               seen.pausedMidway = pausetest::Paused();
                               seen.soundHeldMidway = pausetest::SoundHeld();
                             });
                             testmode::At(at + away.awayMs - 20, [&seen] { seen.late = Take(); });
                           }};
    run.steps.insert(run.steps.begin() + static_cast<std::ptrdiff_t>(away.insertAt), step);
  }
  run.afterRun = [&seen] { seen.stoodStill = pausetest::StoodStill(); };
  seen.outcome = programtest::RunProgram(run);
  return seen;
}

const Seen& Unpaused() {
  static const Seen reference = Play({});
  return reference;
}

struct AwayCase {
  const char* name;
  Away away;
  bool everything;             // the screen stops everything, not only the sound
  bool timed;                  // the span below lasts the time away longer when everything stops
  std::string from, to;        // (the steps press keys at virtual times, so a span with a key in
  int toOccurrence = 1;        // it is not timed)
  bool alertSound = false;     // the focus goes during the alert: its sound goes on where it was
};

void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

uint32_t Span(const Seen& run, const AwayCase& c) {
  return programtest::SeenAt(run.outcome, c.to, c.toOccurrence) - programtest::SeenAt(run.outcome, c.from);
}

class FocusAwayTest : public ::testing::TestWithParam<AwayCase> {};

TEST_P(FocusAwayTest, TheRunGoesOnFromWhereItStoppedAndLogsTheSame) {
  const AwayCase& c = GetParam();
  const Seen& reference = Unpaused();
  ASSERT_EQ(reference.outcome.stepsDone, 6u) << "the run without a pause stopped early";
  const Seen seen = Play(c.away);
  ASSERT_EQ(seen.outcome.stepsDone, 7u) << "the run stopped early";

  EXPECT_TRUE(seen.soundHeldMidway) << "the sound goes on";
  EXPECT_EQ(seen.pausedMidway, c.everything);
  EXPECT_NEAR(seen.stoodStill, c.everything ? c.away.awayMs : 0, 2);
  if (c.everything) {
    EXPECT_TRUE(seen.early == seen.late) << "the screen or the game moved while the focus was away";
  }
  EXPECT_EQ(seen.outcome.log, reference.outcome.log);

  if (c.timed) {
    ASSERT_NE(programtest::SeenAt(seen.outcome, c.to, c.toOccurrence), UINT32_MAX);
    // The steps look at the log every 5 ms, so a line is seen up to 5 ms late.
    EXPECT_NEAR(static_cast<double>(Span(seen, c)), static_cast<double>(Span(reference, c)) + seen.stoodStill, 6.0);
  }
  if (!c.alertSound) return;
  // The alarm and the voice go on from where they stopped: the same sound, without a gap.
  const size_t common = std::min(seen.alertSound.size(), reference.alertSound.size());
  EXPECT_GT(common, 2u * soundkittest::kRenderRate * 6) << "the alert lasts more than six seconds";
  EXPECT_TRUE(std::equal(seen.alertSound.begin(), seen.alertSound.begin() + static_cast<std::ptrdiff_t>(common),
                         reference.alertSound.begin()))
      << "the alert's sound differs from the run that kept the focus";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FocusAwayTest,
    ::testing::Values(
        AwayCase{"Intro", {true, 0, kIntro, 1, 50, 100}, true, false, "", ""},
        AwayCase{"Menu", {true, 1, kMenuUp, 1, 100, 150}, false, false, "", ""},
        AwayCase{"Alert", {true, 3, kAlarmLoaded, 1, 1700, 3000}, true, true, kAlarmLoaded, kFirstLevel, 1, true},
        AwayCase{"Fall", {true, 4, kFirstLevel, 1, 3000, 5000}, true, true, kFirstLevel, kGameOver},
        AwayCase{"GameOver", {true, 4, kGameOver, 1, 1000, 4000}, true, true, kGameOver, kMenuUp, 2},
        // The pause keys in a game: the Escape that resumes does not end the game.
        AwayCase{"PThenP", {true, 4, kFirstLevel, 1, 3000, 2000, VK_P, VK_P}, true, true, kFirstLevel, kGameOver},
        AwayCase{"PauseThenEscape", {true, 4, kFirstLevel, 1, 3000, 2000, VK_PAUSE, VK_ESCAPE}, true, true, kFirstLevel, kGameOver}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

}  // namespace
