// SPDX-License-Identifier: GPL-2.0-or-later
// The rules: row awards and clearing, fall points, landings and the game-over test, level changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "unit/game/game_fixture.h"

namespace {

// ---- Row clearing and the award ----

struct AwardCase {
  // Full rows stacked upwards from row 20.
  int rows;
  int32_t level;
  // The whole score after one ClearRows call.
  int32_t points;
};

// GoogleTest prints a failing case's parameter through this operator; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const AwardCase& c) {
  return out << c.rows << " rows at level " << c.level;
}

class AwardTest : public GameTest, public ::testing::WithParamInterface<AwardCase> {};

// The award depends on how many rows go at once and is not summed row by row. At level 3 one to
// four rows give 200, 400, 800 and 1600 times 3, and a fifth row adds nothing more. Two rows
// therefore score 1200, not 600 + 1200.
TEST_P(AwardTest, OneLandingScoresTheAwardOfItsLastRowTimesTheLevel) {
  const AwardCase& c = GetParam();
  Game().level = c.level;
  for (int r = 0; r < c.rows; ++r) FillRow(20 - r);
  // With no full rows the marker lies on row 20 from the start and must stay there.
  SetCell(5, 20 - c.rows, 0, 3);  // a marker resting on the full rows
  Game().ClearRows();
  EXPECT_EQ(Game().score, c.points);
  EXPECT_EQ(Game().rowsCleared, c.rows);
  EXPECT_TRUE(Filled(5, 20)) << "the marker moves down onto the floor";
  EXPECT_EQ(Grid.colour[GridIndex(5, 20)], 3);
  // Only the marker is left, so each full row was removed and no cell of it was copied back.
  EXPECT_EQ(FilledInRow(20), 1);
  // With no rows cleared this would be row 20 itself, which still holds the marker.
  if (c.rows > 0) {
    EXPECT_EQ(FilledInRow(20 - c.rows), 0) << "the marker's old row is empty";
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, AwardTest,
                         ::testing::Values(AwardCase{1, 3, 600}, AwardCase{2, 3, 1200}, AwardCase{3, 3, 2400},
                                           AwardCase{4, 3, 4800}, AwardCase{5, 3, 4800}, AwardCase{0, 3, 0},
                                           AwardCase{1, 11, 2200}));

struct RowCase {
  int row;
  bool cleared;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << "row " << c.row; }

class RowTest : public GameTest, public ::testing::WithParamInterface<RowCase> {};

// Rows 0 and 1 stay full and do not count towards rowsCleared, so the scan for full rows begins at
// row 2.
TEST_P(RowTest, OnlyRowsTwoToTwentyAreCleared) {
  const RowCase& c = GetParam();
  FillRow(c.row);
  Game().level = 1;
  Game().ClearRows();
  EXPECT_EQ(Game().rowsCleared, c.cleared ? 1 : 0);
  EXPECT_EQ(FilledInRow(c.row), c.cleared ? 0 : kFieldColumns);
}

INSTANTIATE_TEST_SUITE_P(Rules, RowTest,
                         ::testing::Values(RowCase{0, false}, RowCase{1, false}, RowCase{2, true}, RowCase{20, true}));

// Clearing row 20 shifts the rows above it down by one. Row 0 has nothing above it to take its
// place, so its cell ends up in both row 0 and row 1.
TEST_F(GameTest, RowZeroKeepsItsContentsWhenTheRowsMoveDown) {
  FillRow(20);
  SetCell(6, 0, 2, 4);
  Game().level = 1;
  Game().ClearRows();
  EXPECT_TRUE(Filled(6, 0)) << "deliberate: row 0 is copied down but not emptied";
  EXPECT_TRUE(Filled(6, 1));
  EXPECT_EQ(Grid.value[GridIndex(6, 1)], 2);
  // The shift must leave columns 2 and 13 filled in every row, or pieces could leave the well at
  // the sides.
  for (int row = 0; row < kGridRows; ++row) {
    EXPECT_TRUE(Filled(2, row) && Filled(13, row)) << "walls stay, row " << row;
  }
}

class LandingScoreTest : public GameTest {
 protected:
  // A horizontal bar dropped into the four cells left open at the right of row 20.
  void LandBarInBottomRow() {
    // The listed columns are the gaps left in the row.
    FillRow(20, {9, 10, 11, 12});
    // The flat bar lies in row 1 of its box, so the box is placed at row 19 to put the bar in row
    // 20.
    Place(6, 1, (9 - kFirstFieldColumn) * kCellSize, 19 * kCellSize);
    // LandPiece returns true when the game is over, so false means that play goes on.
    EXPECT_FALSE(Game().LandPiece());
  }
};

TEST_F(LandingScoreTest, TwoSingleRowLandingsScoreTwoAwardsOfTwoHundred) {
  Game().level = 1;
  LandBarInBottomRow();
  EXPECT_EQ(Game().score, 200);
  // The first landing emptied row 20 again, so the same set-up can be repeated; each landing is
  // awarded on its own.
  LandBarInBottomRow();
  EXPECT_EQ(Game().score, 400);
  EXPECT_EQ(Game().rowsCleared, 2);
}

TEST_F(LandingScoreTest, OneDoubleRowLandingScoresFourHundred) {
  Game().level = 1;
  FillRow(19, {11, 12});
  FillRow(20, {11, 12});
  Place(4, 0, (10 - kFirstFieldColumn) * kCellSize, 18 * kCellSize);  // the square: box columns 1-2, rows 1-2
  EXPECT_FALSE(Game().LandPiece());
  // This is the award for two rows alone; adding the single-row award to it would give 600.
  EXPECT_EQ(Game().score, 400);
  EXPECT_EQ(Game().rowsCleared, 2);
  EXPECT_EQ(FilledInRow(20) + FilledInRow(19), 0);
}

// ---- Falling and landing ----

struct FallCase {
  // Pixels moved by one fall step; 21 is a whole row.
  int32_t fallStep;
  // The floor stops the bar at y 357. A step of 5 reaches 355, since the next one would end at
  // 360, while steps of 1 and 21 hit 357 exactly.
  int32_t restingY;  // lowest y reachable in whole fall steps
  // One for each row boundary crossed: 357 is row 17 and gives 17 points, but 355 is still inside
  // row 16 and gives 16.
  int32_t points;
};

std::ostream& operator<<(std::ostream& out, const FallCase& c) { return out << "fall step " << c.fallStep; }

class FallTest : public GameTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, APieceEarnsAPointForEachRowItsTopEnters) {
  const FallCase& c = GetParam();
  Place(6, 0, kStartX, 0);  // the upright bar: its top reaches row 17 when it stands on the floor
  Game().fallStep = c.fallStep;
  // The limit ends the loop should the bar never come to rest; the slowest case, one pixel a step,
  // needs 357 steps.
  int steps = 0;
  while (Game().FallStep() && steps < 1000) ++steps;
  EXPECT_EQ(Game().pieceY, c.restingY);
  EXPECT_EQ(Game().score, c.points);
  EXPECT_FALSE(Game().LandPiece());
  EXPECT_EQ(Game().pieceY, 17 * kCellSize) << "settles in the row where it fitted";
  // With a step of 5 settling moves the bar from 355 to 357, into row 17, and that row earns no
  // point.
  EXPECT_EQ(Game().score, c.points) << "landing adds no fall points";
}

INSTANTIATE_TEST_SUITE_P(Rules, FallTest,
                         ::testing::Values(FallCase{21, 357, 17}, FallCase{1, 357, 17}, FallCase{2, 356, 16},
                                           FallCase{5, 355, 16}));

struct LandingCase {
  // Where the fall ended, before the piece is settled into a whole row.
  int32_t stoppedY;
  int32_t settledY;
  bool gameOver;
};

std::ostream& operator<<(std::ostream& out, const LandingCase& c) { return out << "stopped at y " << c.stoppedY; }

class LandingTest : public GameTest, public ::testing::WithParamInterface<LandingCase> {};

// The square, stopped at a given height; a full bottom row is cleared only when the game goes on.
TEST_P(LandingTest, APieceThatNeverLeftRowZeroEndsTheGame) {
  const LandingCase& c = GetParam();
  // The full row shows whether clearing took place: it must survive a landing that ends the game.
  FillRow(20);
  Game().level = 1;
  Place(4, 0, kStartX, c.stoppedY);
  // The settled row decides. Stopped at y 5 the square settles into row 1 and play goes on; at y 0
  // it stays in row 0 and the game is over.
  EXPECT_EQ(Game().LandPiece(), c.gameOver);
  EXPECT_EQ(Game().pieceY, c.settledY);
  EXPECT_EQ(Game().pieceX, kStartX);
  EXPECT_EQ(Game().rowsCleared, c.gameOver ? 0 : 1);
  EXPECT_EQ(FilledInRow(20), c.gameOver ? kFieldColumns : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, LandingTest,
                         ::testing::Values(LandingCase{0, 0, true}, LandingCase{5, 21, false},
                                           LandingCase{30, 42, false}));

// ---- Level changes ----

struct FirstLevelCase {
  int32_t startingLevel;
  // In the cases below style 0 falls a whole row of 21 pixels at a time with long intervals, and
  // style 1 falls 1 to 5 pixels at a time with intervals of 25 or 30.
  int32_t style;
  int32_t tickInterval;
  int32_t fallStep;
  int32_t dropStep;
  // Ten rows for the starting levels listed, except level 9, which needs 10000.
  int32_t nextLevelRows;
  const char* levelFile;
};

std::ostream& operator<<(std::ostream& out, const FirstLevelCase& c) {
  return out << "starting level " << c.startingLevel << ", style " << c.style;
}

class FirstLevelTest : public GameTest, public ::testing::WithParamInterface<FirstLevelCase> {};

TEST_P(FirstLevelTest, TheFirstTickRaisesTheLevelToTheStartingLevel) {
  const FirstLevelCase& c = GetParam();
  GlobalSettings.style = c.style;
  // The game is built one level below the starting level, so that the first CheckLevel reaches it
  // by an ordinary rise, which also sets the speeds and opens the level's file.
  CGameLogic game(c.startingLevel - 1, &Draw());
  // Marked after the constructor, so that the lines checked are those of CheckLevel.
  const size_t mark = Mark();
  game.CheckLevel();
  EXPECT_EQ(game.level, c.startingLevel);
  EXPECT_EQ(game.tickInterval, c.tickInterval);
  EXPECT_EQ(game.fallStep, c.fallStep);
  EXPECT_EQ(game.dropStep, c.dropStep);
  EXPECT_EQ(game.nextLevelRows, c.nextLevelRows);
  std::string missing;
  EXPECT_TRUE(testsupport::ContainsInOrder(
      LinesSince(mark),
      {"****** Changing level to level " + std::to_string(c.startingLevel), std::string("Trying to open file : ") + c.levelFile},
      &missing))
      << "missing: " << missing;
}

INSTANTIATE_TEST_SUITE_P(Rules, FirstLevelTest,
                         ::testing::Values(FirstLevelCase{1, 0, 485, 21, 21, 10, "theme1.dat"},
                                           FirstLevelCase{3, 0, 385, 21, 21, 10, "theme3.dat"},
                                           FirstLevelCase{9, 0, 105, 21, 21, 10000, "theme3.dat"},
                                           FirstLevelCase{10, 0, 50, 21, 21, 10, "theme1.dat"},
                                           FirstLevelCase{1, 1, 25, 1, 5, 10, "theme1.dat"},
                                           FirstLevelCase{3, 1, 30, 2, 5, 10, "theme3.dat"},
                                           FirstLevelCase{8, 1, 25, 4, 5, 10, "theme2.dat"},
                                           FirstLevelCase{10, 1, 30, 5, 5, 10, "theme1.dat"}));

// Starting levels outside the tables are kept within them by the game object.
struct StartOutsideCase {
  // The level as the settings hold it; the game is given one less, as in the test above.
  int32_t settingsLevel;
  int32_t firstLevel;
};

std::ostream& operator<<(std::ostream& out, const StartOutsideCase& c) {
  return out << "settings level " << c.settingsLevel;
}

class StartOutsideTest : public GameTest, public ::testing::WithParamInterface<StartOutsideCase> {};

// Values below 1 start at level 1 and values above 10 at level 10, even far outside, such as 1000.
TEST_P(StartOutsideTest, TheFirstTickPlaysALevelOfTheTables) {
  CGameLogic game(GetParam().settingsLevel - 1, &Draw());
  game.CheckLevel();
  EXPECT_EQ(game.level, GetParam().firstLevel);
  // An interval of 0 would mean that no level's speed had been set.
  EXPECT_GT(game.tickInterval, 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, StartOutsideTest,
                         ::testing::Values(StartOutsideCase{0, 1}, StartOutsideCase{-5, 1}, StartOutsideCase{11, 10},
                                           StartOutsideCase{1000, 10}));

struct RiseCase {
  int32_t level;
  int32_t rowsCleared;
  // The row total that triggers the next rise, counted from the start of the game and not from the
  // last rise.
  int32_t nextLevelRows;
  int32_t newLevel;  // the level unchanged when no rise is due
  int32_t newNextLevelRows;
  int32_t tickInterval;  // style 0; 0 when no rise is due (left untouched)
  const char* levelFile;
};

std::ostream& operator<<(std::ostream& out, const RiseCase& c) {
  return out << "level " << c.level << " with " << c.rowsCleared << " of " << c.nextLevelRows << " rows";
}

class RiseTest : public GameTest, public ::testing::WithParamInterface<RiseCase> {};

// Reaching the threshold is enough: 10 of 10 rows raise the level, 9 of 10 do not. The new
// threshold is ten rows further on, so 10 becomes 20 and 10000 becomes 10010, except on entering
// level 9, where it jumps from 80 to 10000. Level 11 keeps the interval of level 10.
TEST_P(RiseTest, TheLevelRisesWhenTheRowCountReachesItsThreshold) {
  const RiseCase& c = GetParam();
  Game().level = c.level;
  Game().rowsCleared = c.rowsCleared;
  Game().nextLevelRows = c.nextLevelRows;
  const size_t mark = Mark();
  Game().CheckLevel();
  EXPECT_EQ(Game().level, c.newLevel);
  EXPECT_EQ(Game().nextLevelRows, c.newNextLevelRows);
  // Where no rise is due the expected 0 is the interval the fixture's game had before the call.
  EXPECT_EQ(Game().tickInterval, c.tickInterval);
  const std::vector<std::string> lines = LinesSince(mark);
  // A case without a level file expects no rise, and then CheckLevel must log nothing at all.
  if (c.levelFile == nullptr) {
    EXPECT_TRUE(lines.empty()) << "nothing happens below the threshold";
  } else {
    std::string missing;
    EXPECT_TRUE(testsupport::ContainsInOrder(
        lines, {"****** Changing level to level " + std::to_string(c.newLevel), std::string("Trying to open file : ") + c.levelFile},
        &missing))
        << "missing: " << missing;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, RiseTest,
                         ::testing::Values(RiseCase{1, 9, 10, 1, 10, 0, nullptr},
                                           RiseCase{1, 10, 10, 2, 20, 435, "theme2.dat"},
                                           RiseCase{8, 80, 80, 9, 10000, 105, "theme3.dat"},
                                           RiseCase{9, 9999, 10000, 9, 10000, 0, nullptr},
                                           RiseCase{9, 10000, 10000, 10, 10010, 50, "theme1.dat"},
                                           RiseCase{10, 10010, 10010, 11, 10020, 50, "theme1.dat"}));

}  // namespace
