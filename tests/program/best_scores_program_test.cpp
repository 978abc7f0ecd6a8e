// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games and the best scores: a game that makes the table shows it with the new entry marked
// before the menu comes back, one that does not goes straight to the menu, and neither adds a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/best_scores_layout.h"
#include "platform/display/display_headless.h"
#include "platform/input/input_keys.h"
#include "platform/core/core_test_mode.h"
#include "program/program_harness.h"
#include "resources/best_scores.h"
#include "support/test_support.h"
#include "writers/image_dump.h"

namespace {

using programtest::kMenuUp;
using programtest::Tap;

const std::string kGameOverSound = "Loaded sound : data\\data009.pxd";
constexpr uint32_t kGameOverWaitMs = 2500;
constexpr uint32_t kScreenMs = 8000;

// The marker before the new entry, gold on the table's dark ground, at row `row`.
bool MarkerShownAt(const std::vector<uint8_t>& rgb, int row) {
  using namespace scoreslayout;
  const int top = kFirstRowY + kRowSpacing * row;
  for (int y = top; y < top + kGlyphH; ++y)
    for (int x = kMarkerX; x < kMarkerX + kGlyphW; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      if (p[0] > 200 && p[1] > 140 && p[2] < 120) return true;
    }
  return false;
}

constexpr int kMarkerRows = kBestScoreCount;

struct Played {
  programtest::Outcome outcome;
  bool markerShown = false;  // at the first row
  std::vector<int> markedRows;
  std::string scores;  // the file left in the game's folder; empty when none
};

// Ten games no short game can reach.
std::string FullTable() {
  BestScoreTable table;
  for (int i = 0; i < kBestScoreCount; ++i) InsertBestScore(&table, MakeBestScore(900000 - i, 10, 500, "2026-01-01", "ace"));
  return FormatBestScores(table);
}

// One game from the menu, ended by Escape, with a hard drop first when `drop`; a tap of Space
// `leaveAfter` ms after the game-over sound (0: none), then the program quits. `kept` is the
// best-scores file the game finds (empty: none).
// With `blockWrite` the table cannot be kept (a folder stands at its place).
Played PlayOneGame(bool drop, uint32_t leaveAfter, const std::string& kept = "", bool blockWrite = false) {
  Played played;
  programtest::Run run;
  run.beforeStart = [kept, blockWrite] {
    const std::filesystem::path data = std::filesystem::current_path() / "data";
    if (!kept.empty()) testsupport::WriteFile(data / "scores.txt", kept);
    if (blockWrite) std::filesystem::create_directories(data / "scores.txt");
  };
  run.settings = programtest::Settings({});
  run.steps = {
      {"About to create avi surface", 1, 300, Tap(VK_ESCAPE)},
      {kMenuUp, 1, 300, Tap(VK_RETURN)},
      {"level loaded", 1, 1500, drop ? Tap(VK_SPACE) : std::function<void()>([] {})},
      {"", 1, 1500, Tap(VK_ESCAPE)},
      {kGameOverSound, 1, kGameOverWaitMs + 1000,
       [&played, kept] {
         const std::vector<uint8_t> rgb = imagedump::SurfaceRgb(displaytest::Primary());
         for (int row = 0; row < kMarkerRows; ++row) {
           if (MarkerShownAt(rgb, row)) played.markedRows.push_back(row);
         }
         played.markerShown = MarkerShownAt(rgb, 0);
         // A run that shows the new game among kept ones leaves its picture.
         if (!kept.empty() && !played.markedRows.empty()) programtest::Dump("best-scores")();
       }},
  };
  if (leaveAfter > 0) run.steps.push_back({"", 1, leaveAfter - kGameOverWaitMs - 1000, Tap(VK_SPACE)});
  run.steps.push_back({kMenuUp, 2, 300, Tap(VK_UP)});
  run.steps.push_back({"", 1, 400, Tap(VK_RETURN)});
  run.afterRun = [&played] {
    const std::filesystem::path file = std::filesystem::current_path() / "data" / "scores.txt";
    if (std::filesystem::is_regular_file(file)) played.scores = testsupport::ReadFile(file);
  };
  played.outcome = programtest::RunProgram(run);
  return played;
}

uint32_t MenuBackAfterGameOver(const programtest::Outcome& outcome) {
  return programtest::SeenAt(outcome, kMenuUp, 2) - programtest::SeenAt(outcome, kGameOverSound);
}

// The lines of a run from the game-over sound on: what must not change.
std::vector<std::string> LinesFrom(const std::vector<std::string>& log, const std::string& line) {
  return {std::find(log.begin(), log.end(), line), log.end()};
}

TEST(BestScoresScreen, AGameThatMakesTheTableShowsItMarkedUntilAKey) {
  const Played played = PlayOneGame(true, kGameOverWaitMs + 2000);
  ASSERT_EQ(played.outcome.result, 0);
  ASSERT_EQ(played.outcome.stepsDone, 8u);
  EXPECT_TRUE(played.markerShown);
  BestScoreTable table;
  ASSERT_EQ(ParseBestScores(played.scores.data(), played.scores.size(), &table), 1) << played.scores;
  ASSERT_EQ(table.count, 1);
  EXPECT_GT(table.entries[0].score, 0);
  EXPECT_EQ(table.entries[0].level, 1);
  EXPECT_STREQ(table.entries[0].name, "player");
  const uint32_t back = MenuBackAfterGameOver(played.outcome);
  EXPECT_GE(back, kGameOverWaitMs + 2000);
  EXPECT_LT(back, kGameOverWaitMs + kScreenMs) << "the key ended the screen";

  const Played plain = PlayOneGame(true, 0, FullTable());
  EXPECT_EQ(LinesFrom(played.outcome.log, kGameOverSound), LinesFrom(plain.outcome.log, kGameOverSound))
      << "the screen adds no line";
}

// Among kept games the new one takes its place by score and only its row is marked.
TEST(BestScoresScreen, TheNewGameIsMarkedInItsPlaceAmongTheKeptOnes) {
  BestScoreTable kept;
  for (const int score : {18400, 9650, 4210, 3}) InsertBestScore(&kept, MakeBestScore(score, 7, 61, "2026-11-02", "mirela"));
  const Played played = PlayOneGame(true, kGameOverWaitMs + 2000, FormatBestScores(kept));
  ASSERT_EQ(played.outcome.result, 0);
  BestScoreTable table;
  ASSERT_EQ(ParseBestScores(played.scores.data(), played.scores.size(), &table), 1) << played.scores;
  ASSERT_EQ(table.count, 5);
  EXPECT_STREQ(table.entries[3].name, "player");
  EXPECT_EQ(played.markedRows, std::vector<int>{3});
}

TEST(BestScoresScreen, WithoutAKeyTheScreenStaysEightSeconds) {
  const Played played = PlayOneGame(true, 0);
  ASSERT_EQ(played.outcome.result, 0);
  EXPECT_TRUE(played.markerShown);
  EXPECT_GE(MenuBackAfterGameOver(played.outcome), kGameOverWaitMs + kScreenMs);
}

TEST(BestScoresScreen, AGameThatDoesNotMakeTheTableGoesStraightToTheMenu) {
  const std::string kept = FullTable();
  const Played played = PlayOneGame(true, 0, kept);
  ASSERT_EQ(played.outcome.result, 0);
  EXPECT_FALSE(played.markerShown);
  EXPECT_EQ(played.scores, kept);
  EXPECT_LT(MenuBackAfterGameOver(played.outcome), kGameOverWaitMs + 1000);
}

// A table that cannot be kept is not shown; the fault has its one line.
TEST(BestScoresScreen, ATableThatCannotBeKeptIsNotShown) {
  const Played played = PlayOneGame(true, 0, "", true);
  ASSERT_EQ(played.outcome.result, 0);
  EXPECT_FALSE(played.markerShown);
  EXPECT_TRUE(played.scores.empty());
  EXPECT_EQ(std::count(played.outcome.log.begin(), played.outcome.log.end(),
                       "Best scores file " + (std::filesystem::path("data") / "scores.txt").string() +
                           " cannot be read (a folder, not a file) - left alone, this game is not kept"),
            1);
  EXPECT_LT(MenuBackAfterGameOver(played.outcome), kGameOverWaitMs + 1000);
}

}  // namespace
