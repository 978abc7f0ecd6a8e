// SPDX-License-Identifier: GPL-2.0-or-later
// The well's model: walls and floor, the piece table, fit tests, settling and the random deal.
#include "game/game_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/core_rand.h"

namespace {

// Checks the well as a grid of cells and the pieces as 4 by 4 boxes laid over it, from fit tests
// through settling to the random deal. Positions are pixels, 21 to a cell, with x 0 at grid column
// 3; box cells are addressed column first. Grid and BlockValues are globals, so the fixture
// dirties the grid and calls InitPlayfield before each of its tests. Walls and floor count as
// filled cells: an empty well has 135, which the settling tests take as their base. The deal tests
// call ResetRand before building the game, because its constructor already draws the first next
// piece.
int FilledCells() {
  return static_cast<int>(std::count(std::begin(Grid.occupancy), std::end(Grid.occupancy), 1));
}

class PlayfieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // game_ is a member and is built before SetUp runs, so its constructor's draws come before
    // this reset.
    ResetRand();
    std::fill(std::begin(Grid.occupancy), std::end(Grid.occupancy), 7);  // a previous game's leftovers
    std::fill(std::begin(Grid.colour), std::end(Grid.colour), 7);
    std::fill(std::begin(Grid.value), std::end(Grid.value), 7);
    game_.InitPlayfield();
  }
  // Marks cells as occupied and leaves their colour and value alone.
  void Fill(const std::vector<std::pair<int, int>>& cells) {
    for (auto [column, row] : cells) Grid.occupancy[GridIndex(column, row)] = 1;
  }
  CGameLogic game_{0, nullptr};
};

TEST_F(PlayfieldTest, InitLeavesOnlyWallsAndFloor) {
  // Five wall columns (0 to 2, 13 and 14) of 23 rows, and the two floor rows 21 and 22 across the
  // ten columns between them: 115 + 20 = 135.
  EXPECT_EQ(FilledCells(), 5 * 23 + 2 * 10);
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      const bool wall = column <= 2 || column >= 13 || row >= 21;
      const int cell = GridIndex(column, row);
      EXPECT_EQ(Grid.occupancy[cell], wall ? 1 : 0) << "column " << column << " row " << row;
      EXPECT_EQ(Grid.colour[cell], 0);
      EXPECT_EQ(Grid.value[cell], 0);
    }
  }
}

TEST(PieceTable, EachRotationIsTheNextTurnedCounterClockwise) {
  // The bomb piece is left out because its block stays put in every rotation; turned by this rule,
  // it would go from column 1, row 1 to column 1, row 2.
  for (int piece = 0; piece < kBombPiece; ++piece) {
    for (int q = 0; q < 4; ++q) {
      const int lower = (q + 3) % 4;
      for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
          // A turn takes box cell (x, y) to (y, 3 - x) and lowers the rotation by one, with 0
          // going to 3. For example, the block at column 1, row 0 moves to column 0, row 2.
          // RotateBlockValues must use the same mapping.
          EXPECT_EQ(PieceBlock(piece, q, x, y), PieceBlock(piece, lower, y, 3 - x))
              << "piece " << piece << " rotation " << q << " box column " << x << " row " << y;
        }
      }
    }
  }
}

TEST(PieceTable, SevenShapesOfFourBlocksAndTheOneBlockBomb) {
  // Each drawing lists the four box rows from the top, separated by slashes; the position in the
  // array is the piece type, with the bomb piece last.
  const char* const rotationZero[kPieceCount] = {
      "..../.X../.X../.XX.", "..../..X./..X./.XX.", "..X./.XX./.X../....", ".X../.XX./..X./....",
      "..../.XX./.XX./....", "..../XXX./.X../....", ".X../.X../.X../.X..", "..../.X../..../....",
  };
  for (int piece = 0; piece < kPieceCount; ++piece) {
    std::string drawn;
    for (int row = 0; row < 4; ++row) {
      if (row > 0) drawn += '/';
      for (int column = 0; column < 4; ++column) drawn += PieceBlock(piece, 0, column, row) ? 'X' : '.';
    }
    EXPECT_EQ(drawn, rotationZero[piece]) << "piece " << piece;
  }
  // The bomb piece does not turn: its one block stays at box column 1, row 1.
  for (int rotation = 0; rotation < 4; ++rotation) {
    for (int at = 0; at < 16; ++at) EXPECT_EQ(PieceBlock(kBombPiece, rotation, at % 4, at / 4), at == 5);
  }
}

struct FitCase {
  const char* name;
  // The position is the box's top left corner in pixels, and may be negative because a box's empty
  // columns can overlap the wall. At x -42 the box is at grid column 1, so the upright bar in its
  // column 2 stands in grid column 3, the first free one.
  int type, rotation, x, y;
  std::vector<std::pair<int, int>> filled;  // grid cells (column, row) filled beforehand
  bool fits;
};

class FitTest : public PlayfieldTest, public ::testing::WithParamInterface<FitCase> {};

// Between two rows a piece must fit in both. At y 22 the square's box lies over rows 1 and 2, so
// its blocks touch grid rows 2 to 4, while at y 21 they touch rows 2 and 3 and a filled cell in
// row 4 does not matter.
TEST_P(FitTest, AnswersForThePixelPosition) {
  Fill(GetParam().filled);
  EXPECT_EQ(game_.Fits(GetParam().type, GetParam().rotation, GetParam().x, GetParam().y), GetParam().fits);
}

// The square's blocks are at box columns 1 and 2, rows 1 and 2: at x 84 they are grid columns 8, 9.
INSTANTIATE_TEST_SUITE_P(
    Positions, FitTest,
    ::testing::Values(
        FitCase{"StartPositionOnEmptyField", 4, 0, kStartX, 0, {}, true},
        FitCase{"UprightBarAgainstTheLeftWall", 6, 2, -42, 0, {}, true},
        FitCase{"UprightBarIntoTheWall", 6, 2, -63, 0, {}, false},
        FitCase{"UprightBarAgainstTheRightWall", 6, 2, 147, 0, {}, true},
        FitCase{"UprightBarIntoTheRightWall", 6, 2, 168, 0, {}, false},
        FitCase{"SquareOnWholeRowTestsOnlyThatRow", 4, 0, kStartX, 21, {{8, 4}}, true},
        FitCase{"SquareBetweenRowsTestsTheLowerRow", 4, 0, kStartX, 22, {{8, 4}}, false},
        FitCase{"SquareBetweenRowsTestsTheUpperRow", 4, 0, kStartX, 22, {{9, 2}}, false},
        FitCase{"SquareBetweenRowsFitsInBoth", 4, 0, kStartX, 22, {{8, 5}, {10, 3}}, true},
        FitCase{"SquareOnTheFloor", 4, 0, kStartX, 21 * 18, {}, true},
        FitCase{"SquareIntoTheFloor", 4, 0, kStartX, 21 * 18 + 1, {}, false},
        FitCase{"OnlyCellsUnderBlocksCount", 4, 0, kStartX, 0, {{7, 0}, {10, 0}, {7, 3}, {10, 3}}, true},
        FitCase{"BombPieceOnTopOfABlock", 7, 0, 0, 0, {{4, 2}}, true},
        FitCase{"BombPieceIntoABlock", 7, 0, 0, 21, {{4, 2}}, false},
        FitCase{"FarOutsideTheGrid", 4, 0, -2100, 2100, {}, false},
        FitCase{"NoSuchPiece", 8, 0, kStartX, 0, {}, false},
        FitCase{"NoSuchRotation", 4, 4, kStartX, 0, {}, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Takes grid columns and rows where Fits takes pixels. The upright bar is in box column 2 in
// rotation 2 but in box column 1 in rotation 0, hence the different columns below.
TEST_F(PlayfieldTest, FitsAtCellLooksAtTheBoxTopLeftCell) {
  EXPECT_TRUE(game_.FitsAtCell(6, 2, 1, 0));   // blocks in column 3
  EXPECT_FALSE(game_.FitsAtCell(6, 2, 0, 0));  // blocks in wall column 2
  EXPECT_TRUE(game_.FitsAtCell(6, 0, 2, 17));  // rows 17 to 20
  EXPECT_FALSE(game_.FitsAtCell(6, 0, 2, 18)); // row 21 is floor
}

struct SettleCase {
  const char* name;
  // Pixels from the top of the well, possibly between two rows.
  int pieceY;
  int row;      // settled box row
  // The settled row times 21, for example row 5 gives 105.
  int settledY;
};

class SettleTest : public PlayfieldTest, public ::testing::WithParamInterface<SettleCase> {};

// A piece stopped between rows settles into the lower one, however little it has entered it: y 100
// is 4.76 rows and becomes row 5, and y 5 becomes row 1. A whole row stays as it is.
TEST_P(SettleTest, WritesTheSquareIntoItsSettledRow) {
  game_.pieceType = 4;
  game_.pieceRotation = 0;
  game_.pieceColour = 3;
  game_.pieceX = 21;  // box at grid column 4, blocks in columns 5 and 6
  game_.pieceY = GetParam().pieceY;
  for (int at = 0; at < 16; ++at) BlockValues[at] = static_cast<uint8_t>(at % 5);
  // No settled cell in these cases has -1, so an output that is not written fails the checks
  // below.
  int column = -1;
  int row = -1;
  game_.SettlePiece(&column, &row);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, GetParam().row);
  EXPECT_EQ(game_.pieceX, 21);
  EXPECT_EQ(game_.pieceY, GetParam().settledY);
  EXPECT_EQ(FilledCells(), 135 + 4);
  for (int i : {1, 2}) {
    for (int j : {1, 2}) {
      // The column and row that come back are those of the box's top left cell, so the block
      // offsets are added to them.
      const int cell = GridIndex(4 + i, GetParam().row + j);
      EXPECT_EQ(Grid.occupancy[cell], 1) << "box column " << i << " row " << j;
      EXPECT_EQ(Grid.colour[cell], 3);
      EXPECT_EQ(Grid.value[cell], BlockValue(i, j));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Landings, SettleTest,
                         ::testing::Values(SettleCase{"WholeRowStaysPut", 21, 1, 21},
                                           SettleCase{"StartRow", 0, 0, 0},
                                           SettleCase{"StoppedBetweenRowsSettlesLower", 100, 5, 105},
                                           SettleCase{"JustBelowARow", 5, 1, 21},
                                           SettleCase{"JustAboveARow", 41, 2, 42}),
                         [](const ::testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

TEST_F(PlayfieldTest, BombValuesMarkOnlyBlocks) {
  game_.pieceType = 6;  // the flat bar of rotation 1: box row 1 only
  game_.pieceRotation = 1;
  game_.pieceColour = 2;
  game_.pieceX = 0;
  game_.pieceY = 21 * 10;
  // Every box cell gets the bomb value, including those without a block, to show that only cells
  // under blocks reach the grid.
  std::fill(std::begin(BlockValues), std::end(BlockValues), kBomb);
  // Values are stored column by column, at 4 * column + row.
  BlockValues[4 * 2 + 1] = 4;  // box column 2, row 1: a plain tile
  // The settled cell is not needed here; the checks read the grid.
  game_.SettlePiece(nullptr, nullptr);
  // Pixel x 0 is grid column 3, and the bar's box row 1 below grid row 10 is grid row 11.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Grid.value[GridIndex(3 + i, 11)], i == 2 ? 4 : kBomb) << "box column " << i;
  EXPECT_EQ(Grid.value[GridIndex(3, 10)], 0) << "a 100 under an empty box cell changes nothing";
  EXPECT_EQ(Grid.occupancy[GridIndex(3, 12)], 0);
  EXPECT_EQ(FilledCells(), 135 + 4);
}

TEST_F(PlayfieldTest, TurnedValuesStayWithTheirBlocks) {
  for (int piece = 0; piece < kBombPiece; ++piece) {
    for (int q = 0; q < 4; ++q) {
      // Sixteen different values, so that each one can be followed to its new cell.
      for (int at = 0; at < 16; ++at) BlockValues[at] = static_cast<uint8_t>(at + 10);
      std::array<uint8_t, 16> before;
      std::copy(std::begin(BlockValues), std::end(BlockValues), before.begin());
      game_.RotateBlockValues();
      const int turned = (q + 3) % 4;
      for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
          if (!PieceBlock(piece, q, x, y)) continue;
          EXPECT_TRUE(PieceBlock(piece, turned, y, 3 - x));
          // The value moves with its block: the one at column 1, row 0 (index 4, value 14) must be
          // found at column 0, row 2 (index 2) after the turn.
          EXPECT_EQ(BlockValue(y, 3 - x), before[4 * x + y]) << "piece " << piece << " rotation " << q;
        }
      }
    }
  }
}

TEST_F(PlayfieldTest, FourTurnsGiveTheSameValues) {
  for (int at = 0; at < 16; ++at) BlockValues[at] = static_cast<uint8_t>(3 * at + 1);
  const std::array<uint8_t, 16> before = std::to_array(BlockValues);
  for (int turn = 0; turn < 4; ++turn) game_.RotateBlockValues();
  EXPECT_EQ(std::to_array(BlockValues), before);
  // A fifth turn must change the matrix, otherwise a turn that did nothing would pass the check
  // above.
  game_.RotateBlockValues();
  EXPECT_NE(std::to_array(BlockValues), before);
}

// The opening of every run, from the generator's first values 41, 18467, 6334, ...
TEST(OpeningDeal, IsTheSameInEveryRun) {
  ResetRand();
  CGameLogic game(0, nullptr);
  EXPECT_EQ(game.nextType, 6);      // 41 mod 7
  EXPECT_EQ(game.nextRotation, 3);  // 18467 mod 4
  EXPECT_EQ(game.nextColour, 4);    // 6334 mod 5
  game.InitPlayfield();
  // The values and the next piece come from the same generator, so rolling before NextPiece is
  // part of the expected sequence; the other order would change both results.
  game.RollBlockValues();
  const std::array<uint8_t, 16> expectedValues = {100, 4, 3, 4, 0, 2, 1, 2, 1, 4, 100, 2, 1, 3, 2, 1};
  EXPECT_EQ(std::to_array(BlockValues), expectedValues);
  // The announced piece becomes the falling one, and a new one is drawn to follow it.
  game.NextPiece();
  EXPECT_EQ(game.pieceType, 6);
  EXPECT_EQ(game.pieceRotation, 3);
  EXPECT_EQ(game.pieceColour, 4);
  EXPECT_EQ(game.nextType, 2);
  EXPECT_EQ(game.nextRotation, 1);
  EXPECT_EQ(game.nextColour, 2);
}

TEST(Dealing, NextPieceStartsAtTheTopAndNeverDealsTheBomb) {
  ResetRand();
  CGameLogic game(0, nullptr);
  for (int dealt = 0; dealt < 1000; ++dealt) {
    // Saved first, because NextPiece replaces the announced piece while making it the falling one.
    const int type = game.nextType, rotation = game.nextRotation, colour = game.nextColour;
    // A position far from the start, so that the checks after the call prove that it was reset.
    game.pieceX = -42;
    game.pieceY = 300;
    game.rowsDescended = 14;
    game.NextPiece();
    ASSERT_EQ(game.pieceType, type);
    ASSERT_EQ(game.pieceRotation, rotation);
    ASSERT_EQ(game.pieceColour, colour);
    ASSERT_EQ(game.pieceX, kStartX);
    ASSERT_EQ(game.pieceY, 0);
    ASSERT_EQ(game.rowsDescended, 0);
    ASSERT_GE(game.nextType, 0);
    // The bomb piece is the last type, so staying below it leaves the seven ordinary shapes.
    ASSERT_LT(game.nextType, kBombPiece);
    ASSERT_GE(game.nextRotation, 0);
    ASSERT_LT(game.nextRotation, 4);
    ASSERT_GE(game.nextColour, 0);
    ASSERT_LT(game.nextColour, 5);
  }
}

// Four chances in a hundred for each entry; the generator is fixed, so the count is too.
TEST(Dealing, AboutFourEntriesInAHundredAreBombs) {
  ResetRand();
  CGameLogic game(0, nullptr);
  int bombs = 0;
  int others[5] = {};
  constexpr int kMatrices = 10000;
  for (int deal = 0; deal < kMatrices; ++deal) {
    game.RollBlockValues();
    for (uint8_t value : BlockValues) {
      if (value == kBomb) {
        ++bombs;
      } else {
        // Must stop the test rather than just report, since the value is the index into others on
        // the next line.
        ASSERT_LT(value, 5);
        ++others[value];
      }
    }
  }
  // 160000 entries are dealt, so the limits below allow between 5600 and 7200 bombs.
  const double share = static_cast<double>(bombs) / (16.0 * kMatrices);
  EXPECT_GT(share, 0.035);
  EXPECT_LT(share, 0.045);
  for (int variant : others) EXPECT_GT(variant, 0);
}

}  // namespace
