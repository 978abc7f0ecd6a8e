// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores file against what only Linux makes here: a table without read permission, a FIFO
// and planted symbolic links are left alone, and a write killed at any moment (a forked child) leaves
// a whole table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "resources/best_scores.h"
#include "unit/resources/best_scores_fixture.h"

namespace {

namespace fs = std::filesystem;

// A table the system refuses to open (no read permission: root may read anything, so only as a user).
TEST_F(BestScoresFileTest, ATableWithoutReadPermissionIsNeverReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  const std::string full = FormatBestScores(TableOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
  testsupport::WriteFile(ScoresPath(), full);
  fs::permissions(ScoresPath(), fs::perms::none);
  EXPECT_EQ(Keep(95), 0);
  fs::permissions(ScoresPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(testsupport::ReadFile(ScoresPath()), full);
}

// A FIFO at the table's place would hold a plain open for ever; it is left alone at once.
TEST_F(BestScoresFileTest, AFifoIsLeftAloneWithoutWaiting) {
  ASSERT_EQ(mkfifo(ScoresPath().c_str(), 0600), 0);
  auto kept = std::async(std::launch::async, [] { return Keep(40); });
  if (kept.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Let the hung open go, so the test ends and reports.
    std::ofstream(ScoresPath()) << "";
    FAIL() << "the read waited on the FIFO";
  }
  EXPECT_EQ(kept.get(), 0);
  EXPECT_TRUE(fs::is_fifo(ScoresPath()));
  EXPECT_TRUE(testsupport::ContainsInOrder(
      LogLines(), {"Best scores file " + Shown() + " cannot be read (a FIFO, not a file) - left alone, this game is not kept"}));
}
// Links planted where the game writes, in any letter case, or at the table itself, are never written
// through: the file they point to stays as it was.
TEST_F(BestScoresFileTest, APlantedLinkIsNeverWrittenThrough) {
  const fs::path victim = Dir() / "victim";
  for (const char* planted : {"scores.txt.new", "SCORES.TXT.NEW", "Scores.txt.New", "scores.txt.lock", "scores.txt"}) {
    testsupport::WriteFile(victim, "precious\n");
    fs::remove(ScoresPath());
    fs::remove(Dir() / "data" / "scores.txt.lock");
    fs::create_symlink(victim, Dir() / "data" / planted);
    const size_t mark = Mark();
    Keep(40);
    EXPECT_EQ(testsupport::ReadFile(victim), "precious\n") << planted;
    EXPECT_TRUE(fs::is_symlink(Dir() / "data" / planted)) << planted << " is left alone";
    if (std::string(planted) == "scores.txt") {
      EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"Best scores file " + Shown() +
                                                           " cannot be read (a symbolic link, not a file) - left "
                                                           "alone, this game is not kept"});
    }
    fs::remove(Dir() / "data" / planted);
  }
}

// A child rewrites the table over and over and is killed at a moment of the test's choosing; the
// file it leaves is always a whole table, the old one or the new one.
TEST_F(BestScoresFileTest, KillDuringAWriteLeavesAWholeTable) {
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
    const std::string text = testsupport::ReadFile(ScoresPath());
    BestScoreTable read;
    ASSERT_EQ(ParseBestScores(text.data(), text.size(), &read), 1) << "round " << round << ":\n" << text;
    EXPECT_TRUE(read.count == 1 || read.count == 10) << "round " << round;
  }
}

}  // namespace
