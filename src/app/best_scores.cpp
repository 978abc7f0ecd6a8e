// SPDX-License-Identifier: GPL-2.0-or-later
// Keeping a finished game in the best scores, its screen, and the table as text.
#include "app/best_scores.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "app/mouse.h"
#include "common/wait.h"
#include "game/game_logic.h"
#include "graphics/best_scores_draw.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_player.h"
#include "resources/best_scores.h"

namespace {
constexpr uint32_t kBestScoresShownMs = 8000;  // as long as the credits at quit
constexpr int kScoresNotRead = 1;
}  // namespace

void ShowBestScoresAfterGame(const CGameLogic& game) {
  BestScoreTable table;
  int place = -1;
  const BestScore entry = MakeBestScore(game.score, game.level, game.rowsCleared, TodayDate(), PlayerLoginName());
  // A table that could not be kept is not shown: the next run would not have it (the line is logged).
  if (!KeepBestScore(kBestScoresFile, entry, &table, &place) || place < 0) return;
  if (DrawObject == nullptr || !ShowBestScores(*DrawObject, table, place)) return;
  IgnoreHeldKeys();  // the key that ended the game-over picture does not end this one too
  const uint32_t start = GetTickCount();
  while (GetTickCount() - start < kBestScoresShownMs) {
    if (MouseEnabled) PollMouse();
    if (LeaveKeyDown() || MouseLeftDown) break;
  }
  MouseLeftDown = false;
}

int PrintBestScores() {
  BestScoreTable table;
  std::string problem;
  if (ReadBestScores(kBestScoresFile, &table, &problem) != ScoresFound::kTable) {
    std::fprintf(stderr, "ombrix: %s\n", problem.c_str());
    return kScoresNotRead;
  }
  if (table.count == 0) {
    std::printf("No best scores yet.\n");
    return 0;
  }
  std::printf("%4s %10s %5s %5s  %-10s  %s\n", "Rank", "Score", "Level", "Rows", "Date", "Name");
  for (int i = 0; i < table.count; ++i) {
    const BestScore& e = table.entries[i];
    std::printf("%4d %10d %5d %5d  %-10s  %s\n", i + 1, e.score, e.level, e.rows, e.date, e.name);
  }
  return 0;
}
