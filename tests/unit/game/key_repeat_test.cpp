// SPDX-License-Identifier: GPL-2.0-or-later
// The player's keys and repeat delay on the falling piece: without them a held key repeats from the
// first pause as it always did; with a delay it waits, and a hard drop acts once per press.
#include <gtest/gtest.h>

#include "common/player_settings.h"
#include "platform/input/input_keys.h"
#include "unit/game/game_fixture.h"

namespace {

class KeyRepeatTest : public GameTest {
 protected:
  void TearDown() override {
    PlayerSettings = PlayerSettingsData{};
    GameTest::TearDown();
  }
  // Holds `key` for `holdMs` of calls to the controls, from a piece high in the well.
  void Hold(int key, uint32_t holdMs, int32_t type = 4) {
    StartAtLevel(1);
    Place(type, 0, kStartX, 42);
    const uint32_t start = testmode::Now();
    testmode::TapKey(key, start, holdMs);
    while (testmode::Now() - start < holdMs + 100) Game().HandleKeys();
  }
};

TEST_F(KeyRepeatTest, HeldKeysRepeatAfterTheDelayOnly) {
  const struct {
    const char* what;
    int32_t delay;
    int key;
    uint32_t holdMs;
    int32_t columnsLeft;  // for Left; turns for Up are checked as a rotation
    int32_t endRotation;
  } cases[] = {
    {"no delay: a 100 ms press of Up turns twice", 0, VK_UP, 100, 0, 2},
    {"no delay: a 120 ms press of Left moves three columns", 0, VK_LEFT, 120, 3, 0},
    {"170 ms: a 100 ms press of Up turns once", 170, VK_UP, 100, 0, 3},
    {"170 ms: a 150 ms press of Left moves once", 170, VK_LEFT, 150, 1, 0},
    {"170 ms: a 260 ms hold of Left moves, waits, then repeats", 170, VK_LEFT, 260, 3, 0},
  };
  for (const auto& c : cases) {
    PlayerSettings.repeatDelay = c.delay;
    Hold(c.key, c.holdMs, c.key == VK_UP ? 0 : 4);
    EXPECT_EQ((kStartX - Game().pieceX) / kCellSize, c.columnsLeft) << c.what;
    EXPECT_EQ(Game().pieceRotation, c.endRotation) << c.what;
  }
}

TEST_F(KeyRepeatTest, WithADelayAHardDropActsOncePerPress) {
  const struct {
    int32_t delay;
    int sounds;  // the hard drop's sound, once for each time it acted
  } cases[] = {{0, 4}, {170, 1}};
  for (const auto& c : cases) {
    PlayerSettings.repeatDelay = c.delay;
    GlobalSettings.sfx = 1;
    StartAtLevel(1);
    Place(4, 0, kStartX, 0);
    const uint32_t start = testmode::Now();
    testmode::TapKey(VK_SPACE, start, 350);
    int drops = 0;
    while (testmode::Now() - start < 400) {
      const uint32_t before = testmode::Now();
      Game().HandleKeys();
      if (testmode::Now() - before >= 100) ++drops;  // its 100 ms pause
    }
    EXPECT_EQ(drops, c.sounds) << "delay " << c.delay;
    EXPECT_EQ(Game().pieceY, 18 * kCellSize);
  }
}

// The controls are not read while a cleared row's points count up: a key let go and pressed again
// meanwhile is a new press all the same. A fresh hard drop acts; a fresh move acts once and then waits
// its delay again, rather than repeating at once as a key held all along would.
TEST_F(KeyRepeatTest, AReleaseAndANewPressDuringARowCountUpAreANewPress) {
  const struct {
    const char* what;
    int key;
    int32_t columnsAfter;  // moved after the count-up, in the 150 ms that follow
    int dropsAfter;        // hard drops after the count-up, told by their 100 ms pause
  } cases[] = {
      {"Left", VK_LEFT, 1, 0},
      {"Space", VK_SPACE, 0, 1},
  };
  for (const auto& c : cases) {
    PlayerSettings.repeatDelay = 170;
    StartAtLevel(1);
    Place(4, 0, kStartX, 42);
    const uint32_t start = testmode::Now();
    // Down, then let go and pressed again while the count-up (50 steps of 10 ms) runs, then held.
    testmode::SetKeyScript({{start, c.key, true}, {start + 100, c.key, false}, {start + 200, c.key, true}});
    while (testmode::Now() - start < 30) Game().HandleKeys();
    const int32_t xBefore = Game().pieceX;
    for (int row = 17; row <= 20; ++row) FillRow(row);  // the four lowest rows: a long count-up
    Game().level = 3;
    Game().ClearRows();
    ASSERT_GT(testmode::Now() - start, 300u) << "the count-up ran past the new press";
    const uint32_t after = testmode::Now();
    int drops = 0;
    while (testmode::Now() - after < 150) {
      const uint32_t before = testmode::Now();
      Game().HandleKeys();
      if (c.key == VK_SPACE && testmode::Now() - before >= 100) ++drops;
    }
    EXPECT_EQ((xBefore - Game().pieceX) / kCellSize, c.columnsAfter) << c.what;
    EXPECT_EQ(drops, c.dropsAfter) << c.what;
    testmode::SetKeyScript({});
    testmode::ReleaseKey(c.key);
  }
}

TEST_F(KeyRepeatTest, TheChosenKeysMoveThePieceAndTheOldOnesNoLonger) {
  PlayerSettings.keys[kActionLeft] = 'A';
  Hold('A', 30);
  EXPECT_EQ(Game().pieceX, kStartX - kCellSize);
  Hold(VK_LEFT, 30);
  EXPECT_EQ(Game().pieceX, kStartX) << "Left is no longer the left key";
}

}  // namespace
