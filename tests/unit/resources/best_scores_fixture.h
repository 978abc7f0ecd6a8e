// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores tests' fixture: entries and tables of given scores, and a fresh game folder with the
// log open, where a finished game is kept and the table read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "resources/best_scores.h"
#include "unit/logged_fixture.h"

inline BestScore Entry(int32_t score, const char* name = "ann") { return MakeBestScore(score, 3, 27, "2026-12-19", name); }

inline BestScoreTable TableOf(std::initializer_list<int32_t> scores) {
  BestScoreTable table;
  for (int32_t s : scores) table.entries[table.count++] = Entry(s);
  return table;
}

class BestScoresFileTest : public LoggedTest {
 protected:
  std::filesystem::path ScoresPath() const { return Dir() / "data" / "scores.txt"; }
  // The path the log names: the game's own, as the host places it (relative in test mode).
  static std::string Shown(const char* name = "scores.txt") { return (std::filesystem::path("data") / name).string(); }
  // Keeps a game of `score`; 1 when the table was kept.
  static int Keep(int32_t score, const char* name = "new") {
    BestScoreTable table;
    int place = -1;
    return KeepBestScore(kBestScoresFile, Entry(score, name), &table, &place);
  }
  static BestScoreTable Read() {
    BestScoreTable table;
    std::string problem;
    EXPECT_EQ(ReadBestScores(kBestScoresFile, &table, &problem), ScoresFound::kTable) << problem;
    return table;
  }
};
