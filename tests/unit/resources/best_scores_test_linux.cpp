// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores file written by a process killed at any moment: the file left is a whole table.
// The killed writer is a forked child.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "resources/best_scores.h"
#include "unit/logged_fixture.h"

namespace {

BestScoreTable TableOf(std::initializer_list<int32_t> scores) {
  BestScoreTable table;
  for (int32_t s : scores) table.entries[table.count++] = MakeBestScore(s, 3, 27, "2026-12-19", "ann");
  return table;
}

using BestScoresKilledWrite = LoggedTest;

// A child rewrites the table over and over and is killed at a moment of the test's choosing; the
// file it leaves is always a whole table, the old one or the new one.
TEST_F(BestScoresKilledWrite, LeavesAWholeTable) {
  const BestScoreTable small = TableOf({70});
  const BestScoreTable full = TableOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
  ASSERT_EQ(WriteBestScores(kBestScoresFile, small), 1);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) WriteBestScores(kBestScoresFile, i % 2 ? small : full);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100 * (round % 20)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string text = testsupport::ReadFile(Dir() / "data" / "scores.txt");
    BestScoreTable read;
    ASSERT_EQ(ParseBestScores(text.data(), text.size(), &read), 1) << "round " << round << ":\n" << text;
    EXPECT_TRUE(read.count == 1 || read.count == 10) << "round " << round;
  }
}

}  // namespace
