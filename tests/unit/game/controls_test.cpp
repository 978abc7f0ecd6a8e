// SPDX-License-Identifier: GPL-2.0-or-later
// The keys on the falling piece: what each does, what it earns and the pause it costs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input_keys.h"
#include "platform/core/core_window.h"
#include "unit/game/game_fixture.h"

namespace {

constexpr int32_t kRightWallX = (10 - kFirstFieldColumn) * kCellSize;  // upright bar in box column 2 at column 12
constexpr int32_t kSquareOnFloorY = 18 * kCellSize;

struct KeyCase {
  const char* name;
  int32_t style;
  int key;
  int32_t type, rotation, x, y;
  int32_t endX, endY, endRotation;
  int32_t points;
  uint32_t pauseMs;  // 0: the action was refused and cost no time
};

class KeyTest : public GameTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, OneCallCarriesOutTheHeldKeysAction) {
  const KeyCase& c = GetParam();
  StartAtLevel(1, c.style);
  Place(c.type, c.rotation, c.x, c.y);
  const int32_t scoreBefore = Game().score;
  testmode::PressKey(c.key);
  const uint32_t start = testmode::Now();
  Game().HandleKeys();
  const uint32_t spent = testmode::Now() - start;
  EXPECT_EQ(Game().pieceX, c.endX);
  EXPECT_EQ(Game().pieceY, c.endY);
  EXPECT_EQ(Game().pieceRotation, c.endRotation);
  EXPECT_EQ(Game().score - scoreBefore, c.points);
  if (c.pauseMs == 0) {
    EXPECT_LT(spent, 40u) << "a refused action takes no pause";
  } else {
    EXPECT_GE(spent, c.pauseMs);
    EXPECT_LT(spent, c.pauseMs + 40);
  }
}

std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Controls, KeyTest,
    ::testing::Values(
        KeyCase{"LeftMoves", 0, VK_LEFT, 4, 0, kStartX, 0, 63, 0, 0, 0, 50},
        KeyCase{"LeftToTheWall", 0, VK_LEFT, 6, 2, -21, 0, -42, 0, 2, 0, 50},
        KeyCase{"LeftAgainstTheWall", 0, VK_LEFT, 6, 2, -42, 0, -42, 0, 2, 0, 0},
        KeyCase{"RightMoves", 0, VK_RIGHT, 4, 0, kStartX, 0, 105, 0, 0, 0, 50},
        KeyCase{"RightAgainstTheWall", 0, VK_RIGHT, 6, 2, kRightWallX, 0, kRightWallX, 0, 2, 0, 0},
        KeyCase{"UpTurnsCounterClockwise", 0, VK_UP, 0, 0, kStartX, 42, kStartX, 42, 3, 0, 75},
        KeyCase{"UpFromThreeToTwo", 0, VK_UP, 0, 3, kStartX, 42, kStartX, 42, 2, 0, 75},
        KeyCase{"UpRefusedByTheWall", 0, VK_UP, 6, 2, kRightWallX, 42, kRightWallX, 42, 2, 0, 0},
        KeyCase{"DownOneRow", 0, VK_DOWN, 4, 0, kStartX, 0, kStartX, 21, 0, 1, 50},
        KeyCase{"DownNeverLands", 0, VK_DOWN, 4, 0, kStartX, kSquareOnFloorY, kStartX, kSquareOnFloorY, 0, 0, 0},
        KeyCase{"DownFivePixels", 1, VK_DOWN, 4, 0, kStartX, 0, kStartX, 5, 0, 0, 50},
        KeyCase{"DownIntoANewRow", 1, VK_DOWN, 4, 0, kStartX, 18, kStartX, 23, 0, 1, 50},
        KeyCase{"SpaceDropsToTheFloor", 0, VK_SPACE, 4, 0, kStartX, 0, kStartX, kSquareOnFloorY, 0, 18, 100},
        KeyCase{"SpaceAgainMovesNothing", 0, VK_SPACE, 4, 0, kStartX, kSquareOnFloorY, kStartX, kSquareOnFloorY, 0,
                0, 100},
        // Style 1, level 1: the drop goes in whole 1-pixel fall steps, credited from where it began.
        KeyCase{"SpaceInStyleOne", 1, VK_SPACE, 4, 0, kStartX, 50, kStartX, kSquareOnFloorY, 0, 16, 100}),
    CaseName);

// A held key repeats at the pace of its pause alone: no repeat delay, no key-up needed.
TEST_F(GameTest, AHeldKeyRepeatsAfterEachPause) {
  struct Repeat {
    int key;
    int32_t type;
    int32_t endRotation, endY, points;  // after 310 ms of calls
  };
  const Repeat repeats[] = {
      {VK_UP, 0, 0, 42, 0},             // 75 ms a turn: 0, 3, 2, 1, 0
      {VK_DOWN, 4, 0, 42 + 6 * 21, 6},  // 50 ms a row, a point a row
  };
  for (const Repeat& r : repeats) {
    StartAtLevel(1);
    Place(r.type, 0, kStartX, 42);
    const int32_t scoreBefore = Game().score;
    testmode::PressKey(r.key);
    std::vector<int32_t> rotations;
    const uint32_t start = testmode::Now();
    while (testmode::Now() - start < 310) {
      Game().HandleKeys();
      if (r.key == VK_UP) rotations.push_back(Game().pieceRotation);
    }
    testmode::ReleaseKey(r.key);
    EXPECT_EQ(Game().pieceRotation, r.endRotation);
    EXPECT_EQ(Game().pieceY, r.endY);
    EXPECT_EQ(Game().score - scoreBefore, r.points);
    if (r.key == VK_UP) {
      EXPECT_EQ(rotations, (std::vector<int32_t>{3, 2, 1, 0}));
    }
  }
}

// A tap of 1 ms while a rotation's pause holds the game, released before the keys are read again,
// still moves the piece once.
TEST_F(GameTest, ATapDuringAPauseActsOnceAfterIt) {
  StartAtLevel(1);
  Place(4, 0, kStartX, 42);
  const uint32_t start = testmode::Now();
  testmode::TapKey(VK_UP, start, 30);
  testmode::TapKey(VK_LEFT, start + 40, 1);
  while (testmode::Now() - start < 300) Game().HandleKeys();
  EXPECT_EQ(Game().pieceX, kStartX - kCellSize);
  EXPECT_EQ(Game().pieceRotation, 3);
}

TEST_F(GameTest, HardDropCreditsOnlyTheRowsNotYetEarned) {
  StartAtLevel(1);
  Place(4, 0, kStartX, 0);
  testmode::PressKey(VK_SPACE);
  Game().HandleKeys();
  Game().HandleKeys();  // held on in the same tick
  EXPECT_EQ(Game().score, 18);
  EXPECT_EQ(Game().rowsDescended, 18);
  EXPECT_EQ(Game().pieceY, kSquareOnFloorY);
}

TEST_F(GameTest, TurningKeepsEachBlocksValueWithTheBlock) {
  StartAtLevel(1);
  Place(0, 0, kStartX, 42);
  BlockValues[4 * 2 + 3] = kBomb;  // the hook's foot: box column 2, row 3
  testmode::PressKey(VK_UP);
  Game().HandleKeys();
  ASSERT_EQ(Game().pieceRotation, 3);
  EXPECT_EQ(BlockValue(3, 1), kBomb) << "the foot turned to box column 3, row 1";
  EXPECT_EQ(BlockValue(2, 3), 0);
}

TEST_F(GameTest, EscapeAsksToQuitAndTheOtherKeysStillAct) {
  StartAtLevel(1);
  Place(4, 0, kStartX, 0);
  testmode::PressKey(VK_ESCAPE);
  testmode::PressKey(VK_LEFT);
  Game().HandleKeys();
  EXPECT_EQ(Game().pieceX, 63);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
}

TEST_F(GameTest, NoKeyHeldChangesNothing) {
  StartAtLevel(1);
  Place(4, 0, kStartX, 0);
  Game().HandleKeys();
  EXPECT_EQ(Game().pieceX, kStartX);
  EXPECT_EQ(Game().pieceY, 0);
  MSG message{};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT);
}

}  // namespace
