// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores file: what the reader accepts and refuses, the order and its ties, a damaged file
// set aside under a name of its own, a file that cannot be read never replaced, and two games ending
// at once both kept. (Links, FIFOs, permissions and a killed write: best_scores_test_linux.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "platform/core/core_kept_files_headless.h"
#include "resources/best_scores.h"
#include "unit/resources/best_scores_fixture.h"

namespace {

namespace fs = std::filesystem;

// The first tests work in memory: they parse text, format tables, make entries and insert scores.
// The fixture tests then run the same table through data/scores.txt, where a finished game is read
// in, placed and written back, and check the result, the files left behind and the log lines.
// Reading has three outcomes to keep apart: a table (a missing file counts as an empty one), a
// damaged file that keeping a game sets aside, and an unreadable one that is left alone. The last
// test uses global hooks in the file layer to fix the order of two threads.
constexpr const char kHeader[] = "ombrix best scores 1\n";

// Passes the length explicitly, so a zero byte inside the text reaches the parser instead of
// ending the text early.
int Parse(const std::string& text, BestScoreTable* table) { return ParseBestScores(text.data(), text.size(), table); }

TEST(BestScoresFile, ReaderAcceptsOnlyAWholeTableOfItsVersion) {
  const std::string line = "1200 3 27 2026-12-19 ann\n";
  // One line more than the ten a table holds. The lines are equal and otherwise valid, so only
  // their number can be the reason for refusal.
  std::string eleven = kHeader;
  for (int i = 0; i < 11; ++i) eleven += line;
  // The cases sit in pairs around a rule: equal scores pass but a rising one fails, 2024-02-29
  // passes but 2023 and 2100 are no leap years. A missing last line end is accepted when the line
  // itself is complete. The zero-byte case gives its length, 20, because the literal would
  // otherwise stop at the zero.
  const struct {
    const char* what;
    std::string text;
    int accepted;
    int count;
  } cases[] = {
      {"header only: an empty table", kHeader, 1, 0},
      {"two games, best first", std::string(kHeader) + "900 2 14 2026-12-18 bob\n" + "900 1 9 2026-12-19 ann\n", 1, 2},
      {"line ends of another system", "ombrix best scores 1\r\n1200 3 27 2026-12-19 ann\r\n", 1, 1},
      {"another version", "ombrix best scores 2\n" + line, 0, 0},
      {"a foreign file", "sfx 1\nmusic 1\nend\n", 0, 0},
      {"empty", "", 0, 0},
      {"cut off inside a line", std::string(kHeader) + "1200 3 27 2026-12", 0, 0},
      {"a whole table but its last line end", std::string(kHeader) + "1200 3 27 2026-12-19 ann", 1, 1},
      {"the same with a carriage return", std::string(kHeader) + "1200 3 27 2026-12-19 ann\r", 1, 1},
      {"the header alone without its line end", "ombrix best scores 1", 1, 0},
      {"29 February of a leap year", std::string(kHeader) + "5 1 1 2024-02-29 a\n", 1, 1},
      {"29 February of another year", std::string(kHeader) + "5 1 1 2023-02-29 a\n", 0, 0},
      {"29 February of a century", std::string(kHeader) + "5 1 1 2100-02-29 a\n", 0, 0},
      {"a date no calendar has", std::string(kHeader) + "5 1 1 9999-99-99 a\n", 0, 0},
      {"month 13", std::string(kHeader) + "5 1 1 2026-13-01 a\n", 0, 0},
      {"day 0", std::string(kHeader) + "5 1 1 2026-01-00 a\n", 0, 0},
      {"31 April", std::string(kHeader) + "5 1 1 2026-04-31 a\n", 0, 0},
      {"year 0", std::string(kHeader) + "5 1 1 0000-01-01 a\n", 0, 0},
      {"eleven games", eleven, 0, 0},
      {"worse before better", std::string(kHeader) + "5 1 1 2026-12-19 a\n" + "6 1 1 2026-12-19 b\n", 0, 0},
      {"a score of nothing", std::string(kHeader) + "0 1 1 2026-12-19 a\n", 0, 0},
      {"a number too long", std::string(kHeader) + "1234567890 1 1 2026-12-19 a\n", 0, 0},
      {"a negative number", std::string(kHeader) + "-5 1 1 2026-12-19 a\n", 0, 0},
      {"a date of another shape", std::string(kHeader) + "5 1 1 19-12-2026 a\n", 0, 0},
      {"a name with a blank", std::string(kHeader) + "5 1 1 2026-12-19 a b\n", 0, 0},
      {"a name too long", std::string(kHeader) + "5 1 1 2026-12-19 " + std::string(33, 'x') + "\n", 0, 0},
      {"no name", std::string(kHeader) + "5 1 1 2026-12-19 \n", 0, 0},
      {"a blank line", std::string(kHeader) + "\n", 0, 0},
      {"a zero byte", std::string(kHeader) + std::string("5 1 1 2026-12-19 a\0\n", 20), 0, 0},
      {"far too long", std::string(kHeader) + std::string(2000, '1'), 0, 0},
  };
  for (const auto& c : cases) {
    // Starts with one entry so that leftovers show: a refused text has to leave a count of 0, and
    // an accepted one has to replace the entry and not add to it.
    BestScoreTable table = TableOf({7});
    EXPECT_EQ(Parse(c.text, &table), c.accepted) << c.what;
    EXPECT_EQ(table.count, c.count) << c.what;
  }
}

TEST(BestScoresFile, FormatReadsBackAsTheSameTable) {
  BestScoreTable table = TableOf({900, 800, 800});
  // Gives the middle entry its own level, rows, date and name, with punctuation the format allows,
  // so swapped fields would show. Its score stays 800, because the reader refuses a table out of
  // order.
  table.entries[1] = MakeBestScore(800, 10, 123, "2026-01-02", "zoe.k-2_");
  BestScoreTable read;
  ASSERT_EQ(Parse(FormatBestScores(table), &read), 1);
  ASSERT_EQ(read.count, 3);
  EXPECT_EQ(read.entries[1].level, 10);
  EXPECT_EQ(read.entries[1].rows, 123);
  EXPECT_STREQ(read.entries[1].date, "2026-01-02");
  EXPECT_STREQ(read.entries[1].name, "zoe.k-2_");
}

// Entries are adjusted when they are made, because the reader refuses a whole table for one bad
// line. A blank becomes an underscore, an empty name becomes "player", and a malformed date
// becomes 1970-01-01.
TEST(BestScoresFile, NamesAreCutToWhatTheFileCanHold) {
  EXPECT_STREQ(MakeBestScore(1, 1, 1, "2026-12-19", "jo smith").name, "jo_smith");
  EXPECT_STREQ(MakeBestScore(1, 1, 1, "2026-12-19", "").name, "player");
  // 32 is the longest name accepted; the reader test above refuses one of 33.
  EXPECT_EQ(std::string(MakeBestScore(1, 1, 1, "2026-12-19", std::string(40, 'n')).name).size(), 32u);
  EXPECT_STREQ(MakeBestScore(1, 1, 1, "bad", "a").date, "1970-01-01");
}

// A new score equal to one already kept goes below it: the first to reach it keeps the place.
TEST(BestScoresOrder, NewScoreTakesItsPlaceBelowEqualOnes) {
  // Places count from 0, and -1 means the score did not enter. In the full table 55 follows 60 at
  // index 5, and the old 10 drops out. A new 10 would go below the equal one, at index 10, which
  // is past the last place.
  const struct {
    const char* what;
    std::initializer_list<int32_t> before;
    int32_t score;
    int place;
    int count;
  } cases[] = {
      {"into an empty table", {}, 50, 0, 1},
      {"best of all", {90, 50}, 100, 0, 3},
      {"between", {90, 50}, 60, 1, 3},
      {"equal: below the old one", {90, 50, 50, 10}, 50, 3, 5},
      {"last of a table with room", {90, 50}, 1, 2, 3},
      {"a full table: the tenth drops out", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 55, 5, 10},
      {"a full table: equal to the tenth stays out", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 10, -1, 10},
      {"a full table: below all", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 5, -1, 10},
      {"no score never enters", {}, 0, -1, 0},
  };
  for (const auto& c : cases) {
    BestScoreTable table = TableOf(c.before);
    EXPECT_EQ(InsertBestScore(&table, Entry(c.score, "new")), c.place) << c.what;
    ASSERT_EQ(table.count, c.count) << c.what;
    for (int i = 1; i < table.count; ++i) EXPECT_GE(table.entries[i - 1].score, table.entries[i].score) << c.what;
    // The existing entries are named "ann", so the name shows that the new entry, and not an old
    // one with an equal score, stands at the returned place.
    if (c.place >= 0) EXPECT_STREQ(table.entries[c.place].name, "new") << c.what;
  }
}

// Read() also expects kTable here: a missing file is the normal state before the first kept game,
// not a problem to report.
TEST_F(BestScoresFileTest, MissingFileIsAnEmptyTableWithoutALine) {
  const size_t mark = Mark();
  EXPECT_EQ(Read().count, 0);
  EXPECT_TRUE(LinesSince(mark).empty());
}

TEST_F(BestScoresFileTest, DamagedFileIsSetAsideWithOneLineAndTheGameStartsAFreshTable) {
  // The header is right and the only entry breaks off inside its date, so the table is refused for
  // its content and not for its version.
  const std::string damaged = std::string(kHeader) + "1200 3 27 2026-1";
  testsupport::WriteFile(ScoresPath(), damaged);
  const size_t mark = Mark();
  EXPECT_EQ(Keep(40), 1);
  EXPECT_EQ(LinesSince(mark),
            std::vector<std::string>{"Best scores file damaged or foreign - set aside as " + Shown("scores.txt.bad")});
  EXPECT_EQ(testsupport::ReadFile(Dir() / "data" / "scores.txt.bad"), damaged) << "kept for the player to look at";
  // Only the new game is in the table; nothing is rescued from the damaged text.
  EXPECT_EQ(Read().count, 1);
}

// A second damaged table is set aside beside the first, which stays as it was.
TEST_F(BestScoresFileTest, EveryDamagedTableIsKeptUnderANameOfItsOwn) {
  for (const char* damaged : {"first damage", "second damage"}) {
    // In the second round this overwrites the good table that the first Keep wrote. The name
    // scores.txt.bad is taken by then, so the file goes to scores.txt.bad.1.
    testsupport::WriteFile(ScoresPath(), damaged);
    ASSERT_EQ(Keep(40), 1);
  }
  EXPECT_EQ(testsupport::ReadFile(Dir() / "data" / "scores.txt.bad"), "first damage");
  EXPECT_EQ(testsupport::ReadFile(Dir() / "data" / "scores.txt.bad.1"), "second damage");
}

// `--scores` reads this way: a damaged table is reported, never moved.
TEST_F(BestScoresFileTest, ReadingForShowChangesNoFile) {
  testsupport::WriteFile(ScoresPath(), "damaged");
  BestScoreTable table;
  std::string problem;
  // ReadBestScores only returns its verdict and the text for it. Setting the file aside belongs to
  // KeepBestScore, which is why the same damage moves the file in the tests above.
  EXPECT_EQ(ReadBestScores(kBestScoresFile, &table, &problem), ScoresFound::kDamaged);
  EXPECT_EQ(problem, "the best scores file " + Shown() + " is damaged or foreign");
  EXPECT_EQ(testsupport::ReadFile(ScoresPath()), "damaged");
  EXPECT_FALSE(fs::exists(Dir() / "data" / "scores.txt.bad"));
}

// What stands at the table's place and cannot be read is never replaced by a new table, and says why.
TEST_F(BestScoresFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  // A folder at the table's path cannot be read as a file, whatever rights the test runs with.
  fs::create_directories(ScoresPath());
  const size_t mark = Mark();
  EXPECT_EQ(Keep(40), 0);
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"Best scores file " + Shown() +
                                                       " cannot be read (a folder, not a file) - left alone, this "
                                                       "game is not kept"});
  EXPECT_TRUE(fs::is_directory(ScoresPath()));
  BestScoreTable table;
  std::string problem;
  // Kept apart from kDamaged, because a damaged file may be moved away for a fresh table while
  // this one has to stay where it is.
  EXPECT_EQ(ReadBestScores(kBestScoresFile, &table, &problem), ScoresFound::kUnreadable);
  EXPECT_EQ(problem, "cannot read the best scores file " + Shown() + ": a folder, not a file");
}

TEST_F(BestScoresFileTest, WriteThatCannotBeMadeKeepsTheOldTableAndSaysWhereAndWhy) {
  ASSERT_EQ(WriteBestScores(kBestScoresFile, TableOf({70})), 1);
  fs::remove(ScoresPath());
  // The folder now blocks the path that the new table has to take, so the write returns 0 and logs
  // the path and the reason.
  fs::create_directories(ScoresPath());
  const size_t mark = Mark();
  EXPECT_EQ(WriteBestScores(kBestScoresFile, TableOf({90, 70})), 0);
  EXPECT_EQ(LinesSince(mark),
            std::vector<std::string>{"Error writing best scores file " + Shown() + " (a folder, not a file)"});
}

// Two games end at the same moment: the first has written its table and is about to rename it when
// the second begins. The second waits for the lock and reads the first one's table, so both stay.
std::promise<void> secondWaiting;
// Lives outside the hook on purpose. A future from std::async waits for its task when it is
// destroyed, so a local one would hold the first game inside its rename while the second waits for
// the first game's lock.
std::future<int> secondGame;

TEST_F(BestScoresFileTest, TwoGamesEndingAtOnceBothKeepTheirEntries) {
  ASSERT_EQ(Keep(70, "old"), 1);
  // A promise can be fulfilled only once, so a repeated run of this test needs a new one.
  secondWaiting = std::promise<void>();
  keptfilestest::OnWaitingForLock([] { secondWaiting.set_value(); });
  // Runs inside the first game's write, while that game holds the lock and its table is not yet in
  // place. It starts the second game and returns only when that game reports that it is waiting.
  keptfilestest::OnBeforeRename([] {
    keptfilestest::OnBeforeRename(nullptr);  // the second game's own write goes straight on
    secondGame = std::async(std::launch::async, [] { return Keep(50, "second"); });
    secondWaiting.get_future().wait();
  });
  EXPECT_EQ(Keep(90, "first"), 1);
  // The future is filled only inside the hook, and calling get() on an empty one is undefined, so
  // the test stops here if the hook did not run.
  ASSERT_TRUE(secondGame.valid()) << "the first game's write never came to its rename";
  EXPECT_EQ(secondGame.get(), 1);
  // The hook is global and would otherwise still be set in later tests.
  keptfilestest::OnWaitingForLock(nullptr);
  const BestScoreTable table = Read();
  // Without the lock the second game would read only "old" and write its own table over the first
  // one's, which leaves two entries.
  ASSERT_EQ(table.count, 3);
  EXPECT_STREQ(table.entries[0].name, "first");
  EXPECT_STREQ(table.entries[1].name, "old");
  EXPECT_STREQ(table.entries[2].name, "second");
  // The lock file may remain, but a temporary file from either write may not.
  for (const fs::directory_entry& entry : fs::directory_iterator(Dir() / "data")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "scores.txt" || name == "scores.txt.lock" || name == "vexlin.log") << name << " left behind";
  }
}

}  // namespace
