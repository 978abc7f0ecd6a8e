// SPDX-License-Identifier: GPL-2.0-or-later
// Inputs the fuzzers found, replayed: level files whose positions, theme or font row lie near the
// 32-bit limits. Rectangles built from them in 32 bits overflow; the copies must be refused and
// leave both screens alone. An overflow that lands outside every surface shows only in the
// sanitizer build (UBSAN_OPTIONS=halt_on_error=1 makes it fail the test); a tile row that wraps
// around into its surface draws a wrong tile in any build.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/playfield.h"
#include "unit/graphics/draw_fixture.h"

namespace {

struct LimitCase {
  const char* name;
  const char* keys;                    // level keys after the pictures
  std::function<void(CDraw&)> draw;    // the drawing the keys feed; null: ShowLevel alone
};

// Computed in 32 bits, the rectangles overflow and land outside every surface.
const LimitCase kOverflowCases[] = {
    {"FieldAtTheRightLimit", "Field 2147483647 0", nullptr},
    {"FieldAtTheBottomLimit", "Field 0 2147483647", nullptr},
    {"BombBlockOfAHugeTheme", "Field 10 10 Theme 1000000013", nullptr},
    {"BombPieceOfTheLowestTheme", "Field 10 10 Theme -2147483648",
     [](CDraw& d) { d.DrawPiece(kBombPiece, 0, kBomb, 0, 0); }},
    {"PieceOfAFieldAtTheRightLimit", "Field 2147483600 0", [](CDraw& d) { d.DrawPiece(0, 0, 1, 42, 0); }},
    {"DigitsOfAHugeFontRow", "FontNr 1000000000", [](CDraw& d) { d.DrawScore(1234); }},
    {"ScoreAtTheRightLimit", "Score 2147483647 0", [](CDraw& d) { d.DrawScore(1234); }},
    {"NextPieceAtTheRightLimit", "NextPiece 2147483647 2147483647", [](CDraw& d) { d.DrawNextPiece(3); }},
    {"ActionCamAtTheLimits", "ActionCam 2147483647 2147483647", [](CDraw& d) { d.DrawStatic(); }},
};

// Computed in 32 bits, 22 or 20 times the row wraps around 2^32 to a few pixels from the top of the
// block, weapon or font surface, and the refused tile becomes a real one.
const LimitCase kWrappingCases[] = {
    {"BombBlockRowWrapsTo305", "Field 10 10 Theme 195225786", nullptr},
    {"BombBlockRowWrapsTo287", "Field 10 10 Theme 2147483647", nullptr},
    {"BombPieceRowWrapsTo19", "Field 10 10 Theme 195225788", [](CDraw& d) { d.DrawPiece(kBombPiece, 0, kBomb, 0, 0); }},
    {"DigitRowWrapsTo5", "FontNr 214748365", [](CDraw& d) { d.DrawScore(1234); }},
};

std::string CaseName(const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; }

class LevelLimitTest : public DrawTest, public ::testing::WithParamInterface<LimitCase> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    std::memset(&Grid, 0, sizeof Grid);
    // A settled row of bomb blocks at the bottom of the field: their tiles follow the theme.
    for (int column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) {
      const int cell = GridIndex(column, kFieldRows - 1);
      Grid.occupancy[cell] = 1;
      Grid.colour[cell] = static_cast<uint8_t>(column % 5);
      Grid.value[cell] = kBomb;
    }
  }
  void TearDown() override {
    std::memset(&Grid, 0, sizeof Grid);
    DrawTest::TearDown();
  }


  // Reads the case's level, shows it and does the case's drawing; every copy must be refused.
  void ExpectNothingDrawn(const LimitCase& c) {
    ASSERT_TRUE(Start());
    // Tiles of their own colours; the keyed weapon tile needs pixels unlike its key pixel (1, 1).
    Paint(kBlock, 5);
    Paint(kWeapon, 6);
    Paint(kFont, 7);
    WritePcx("back.pcx", pcxwriter::Pattern(640, 480, 3, 4));
    WritePcx("frame.pcx", pcxwriter::Filled(640, 480, 0, 0, 0));  // all see-through
    testsupport::WriteFile(Dir() / "theme1.dat", std::string("Background back.pcx Frame frame.pcx ") + c.keys + " end\n");
    draw->LevelParser("theme1.dat");
    ASSERT_EQ(draw->ShowLevel(), 1);
    if (c.draw == nullptr) {
      // Every block lies outside the screen or names no tile: the screens keep the clean level.
      const std::vector<uint32_t> level = Snapshot(kSecondary);
      EXPECT_EQ(Text(Changed(kBackBuffer, level)), Text(RECT{})) << "a block was drawn";
      EXPECT_EQ(Text(Changed(kPrimary, level)), Text(RECT{})) << "a block was shown";
      return;
    }
    const std::vector<uint32_t> backBuffer = Snapshot(kBackBuffer), screen = Snapshot(kPrimary);
    c.draw(*draw);
    EXPECT_EQ(Text(Changed(kBackBuffer, backBuffer)), Text(RECT{})) << "the back buffer changed";
    EXPECT_EQ(Text(Changed(kPrimary, screen)), Text(RECT{})) << "the screen changed";
  }
};

using LevelOverflowTest = LevelLimitTest;
TEST_P(LevelOverflowTest, CopiesAreRefusedAndTheScreensKeepTheLevel) { ExpectNothingDrawn(GetParam()); }
INSTANTIATE_TEST_SUITE_P(FuzzFound, LevelOverflowTest, ::testing::ValuesIn(kOverflowCases), CaseName);

using LevelWrappingTileTest = LevelLimitTest;
TEST_P(LevelWrappingTileTest, TileRowsThatWouldWrapAroundDrawNothing) { ExpectNothingDrawn(GetParam()); }
INSTANTIATE_TEST_SUITE_P(FuzzFound, LevelWrappingTileTest, ::testing::ValuesIn(kWrappingCases), CaseName);

}  // namespace
