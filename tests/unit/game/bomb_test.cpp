// SPDX-License-Identifier: GPL-2.0-or-later
// The bomb: armed by a cleared bomb block, fired with Control, handed over as the bomb piece, and its
// blast of the nine cells around it; the camera's overlay animations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/input/input_keys.h"
#include "unit/game/game_fixture.h"

namespace {

// Walks the bomb through its life: ClearRows arms it, the Control key queues it as the next piece,
// NextPiece lets it fall, and RunEffect empties the cells around it. The steps share armedWeapon,
// bombQueued and effectPending, so each test sets just the fields its step expects and reads them
// back afterwards. Outcomes are also read from the occupancy grid, from the log lines, and from
// the camera's video pointer. The last test times the two camera animations on the test clock.
int LinesContaining(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  // A line that holds the text twice still counts once, because the comparison adds only 0 or 1.
  for (const std::string& line : lines) count += line.find(text) != std::string::npos;
  return count;
}

// ---- Scoring a bomb ----

struct ScoreCase {
  const char* name;
  int bombRows;           // full rows at the bottom that hold a bomb block
  bool bombInOpenRow;     // a bomb block in a row left unfinished
  int32_t armedBefore;    // 100: a bomb already held (here: waiting as the next piece)
  int scoredLines;        // "Scored a bomb.." lines
  const char* soundFile;  // the one-shot sound loaded, or null
};

class ScoreBombTest : public GameTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreBombTest, OnlyOneBombIsHeldAtATime) {
  const ScoreCase& c = GetParam();
  GlobalSettings.sfx = 1;
  Game().level = 1;
  Game().armedWeapon = c.armedBefore;
  // A held bomb is given as armed and queued together, so ClearRows finds the state that firing
  // leaves behind.
  Game().bombQueued = c.armedBefore != 0 ? 1 : 0;
  for (int r = 0; r < 2; ++r) {
    FillRow(20 - r);
    // The bombs sit in different columns: column 4 of row 20, then column 7 of row 19.
    if (r < c.bombRows) SetCell(4 + 3 * r, 20 - r, kBomb);
  }
  // The gap in column 12 keeps row 18 from being cleared, so a bomb block in it must not count.
  FillRow(18, {12});
  if (c.bombInOpenRow) SetCell(6, 18, kBomb);
  // Taken just before the call, so lines logged by the set-up are not counted.
  const size_t mark = Mark();
  Game().ClearRows();
  const std::vector<std::string> lines = LinesSince(mark);
  const bool armedNow = c.armedBefore != 0 || c.scoredLines > 0;
  EXPECT_EQ(Game().armedWeapon, armedNow ? kBomb : 0);
  EXPECT_EQ(Game().bombQueued, c.armedBefore != 0 ? 1 : 0) << "a held bomb stays as it was";
  EXPECT_EQ(LinesContaining(lines, "Scored a bomb.."), c.scoredLines);
  const std::string sound = c.soundFile != nullptr ? c.soundFile : "";
  // Both names are checked in every case, so playing the wrong sound fails as well as playing
  // none.
  for (const std::string file : {"data005.pxd", "data008.pxd"}) {
    EXPECT_EQ(LinesContaining(lines, file) > 0, sound == file) << file;
  }
  if (c.scoredLines > 0) {
    EXPECT_NE(Draw().avi, nullptr) << "the camera gets the bomb video";
  }
}

std::string ScoreName(const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; }

// Two bomb rows cleared at once still log one scored line. With a bomb already held, the cleared
// one is not scored and the other sound file is loaded.
INSTANTIATE_TEST_SUITE_P(Bomb, ScoreBombTest,
                         ::testing::Values(ScoreCase{"OneBombRow", 1, false, 0, 1, "data005.pxd"},
                                           ScoreCase{"TwoBombRowsArmOneBomb", 2, false, 0, 1, "data005.pxd"},
                                           ScoreCase{"BombInARowNotCleared", 0, true, 0, 0, nullptr},
                                           ScoreCase{"BombWhileOneIsHeld", 1, false, kBomb, 0, "data008.pxd"}),
                         ScoreName);

// ---- Firing and the hand-over ----

class FireTest : public GameTest {
 protected:
  // The base set-up creates the game object and must run first. NextPiece then puts a piece in
  // play and leaves a dealt one waiting, which is the one a fired bomb replaces.
  void SetUp() override {
    GameTest::SetUp();
    StartAtLevel(1);
    Game().RollBlockValues();
    Game().NextPiece();
  }
  // The key is released after a single HandleKeys call, so each call of this helper stands for one
  // press and nothing stays held for the next.
  void PressControl() {
    testmode::PressKey(VK_CONTROL);
    Game().HandleKeys();
    testmode::ReleaseKey(VK_CONTROL);
  }
};

TEST_F(FireTest, ControlWithoutABombDoesNothing) {
  const int32_t next = Game().nextType;
  PressControl();
  EXPECT_EQ(Game().nextType, next);
  EXPECT_EQ(Game().bombQueued, 0);
  EXPECT_EQ(CountLines("Fired an effect.."), 0);
}

TEST_F(FireTest, TheFiredBombIsTheNextPieceOnceAndThenFalls) {
  // Arms the bomb directly, without going through ClearRows.
  Game().armedWeapon = kBomb;
  PressControl();
  EXPECT_EQ(Game().nextType, kBombPiece);
  EXPECT_EQ(Game().nextColour, kBomb);
  EXPECT_EQ(Game().bombQueued, 1);
  PressControl();  // queued: nothing more
  EXPECT_EQ(CountLines("Fired an effect.."), 1);

  // The hand-over swaps the flags: bombQueued drops to 0 as effectPending rises to 1. A further
  // press is therefore refused both while the bomb waits and while it falls.
  Game().NextPiece();
  EXPECT_EQ(Game().pieceType, kBombPiece);
  EXPECT_EQ(Game().pieceColour, kBomb);
  EXPECT_EQ(Game().bombQueued, 0);
  EXPECT_EQ(Game().effectPending, 1);
  EXPECT_LT(Game().nextType, kBombPiece) << "a dealt piece follows the bomb";
  PressControl();  // falling: nothing
  EXPECT_EQ(CountLines("Fired an effect.."), 1);
  EXPECT_LT(Game().nextType, kBombPiece);

  Game().NextPiece();
  EXPECT_LT(Game().pieceType, kBombPiece) << "the bomb comes once";
}

// ---- The blast ----

struct BlastCase {
  const char* name;
  // Grid coordinates, not playfield ones: the leftmost playfield column is 3.
  int column, row;  // where the bomb block settled
};

class BlastTest : public GameTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, TheBlastEmptiesThePlayfieldCellsAroundTheBomb) {
  const BlastCase& c = GetParam();
  // Starting from a full playfield, any empty cell found later was emptied by the blast.
  for (int row = 0; row < kFieldRows; ++row) FillRow(row);
  Game().pieceType = kBombPiece;
  // The bomb block lies one cell right of and below its box corner, hence the two subtractions.
  // Column 7, row 10 gives pieceX 63 and pieceY 189; column 3 gives pieceX -21, a box that starts
  // left of the playfield.
  Game().pieceX = (c.column - 1 - kFirstFieldColumn) * kCellSize;
  Game().pieceY = (c.row - 1) * kCellSize;
  Game().armedWeapon = kBomb;
  Game().effectPending = 1;
  Game().RunEffect();
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      // The grid is larger than the playfield, and its border cells must stay filled even within
      // reach of the blast. For a bomb at (3, 20) only columns 3 and 4 of rows 19 and 20 are
      // emptied, four cells rather than nine.
      const bool inField = column >= kFirstFieldColumn && column <= kLastFieldColumn && row < kFieldRows;
      const bool hit = inField && std::abs(column - c.column) <= 1 && std::abs(row - c.row) <= 1;
      EXPECT_EQ(Filled(column, row), !hit) << "column " << column << ", row " << row;
    }
  }
  EXPECT_EQ(Game().armedWeapon, 0);
  EXPECT_EQ(Game().effectPending, 0);
  EXPECT_EQ(Draw().avi, nullptr) << "the camera goes back to noise";
  EXPECT_EQ(CountLines("Entering bomb effect"), 1);
}

std::string BlastName(const ::testing::TestParamInfo<BlastCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Bomb, BlastTest,
                         ::testing::Values(BlastCase{"Middle", 7, 10}, BlastCase{"BottomLeftCorner", 3, 20},
                                           BlastCase{"BottomRightCorner", 12, 20}, BlastCase{"TopRow", 5, 1},
                                           BlastCase{"TopLeft", 3, 1}),
                         BlastName);

TEST_F(GameTest, TheBlastLeavesBlocksHangingAndScoresNothing) {
  for (int row = 15; row < kFieldRows; ++row) FillRow(row);
  // The bomb sits at column 7, row 19, so columns 6 to 8 of rows 18 to 20 are emptied and row 17
  // loses its support.
  Game().pieceX = (7 - 1 - kFirstFieldColumn) * kCellSize;
  Game().pieceY = (19 - 1) * kCellSize;
  Game().armedWeapon = kBomb;
  Game().effectPending = 1;
  Game().RunEffect();
  EXPECT_TRUE(Filled(7, 17)) << "the block above the hole stays where it was";
  EXPECT_FALSE(Filled(7, 18));
  EXPECT_EQ(Game().score, 0);
  EXPECT_EQ(Game().rowsCleared, 0);
}

// ---- The camera's overlays ----

TEST_F(GameTest, TheOverlayAnimationsShowTenFramesOfFiftyMilliseconds) {
  for (bool opening : {true, false}) {
    const uint32_t start = testmode::Now();
    if (opening) {
      Game().PlayCamOpening();
    } else {
      Game().PlayCamClosing();
    }
    const uint32_t spent = testmode::Now() - start;
    // Ten frames of 50 ms give 500; the bound below leaves 100 ms for everything else.
    EXPECT_GE(spent, 500u) << (opening ? "opening" : "closing");
    EXPECT_LT(spent, 600u) << (opening ? "opening" : "closing");
  }
}

}  // namespace
