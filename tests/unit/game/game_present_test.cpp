// SPDX-License-Identifier: GPL-2.0-or-later
// What reaches the screen: after every action of the rules, the keys and the bomb, the playfield on
// the screen is the playfield composed in the back buffer (row-a-tick style), on the generated data.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/game_logic.h"
#include "platform/display/display_headless.h"
#include "game_fixture.h"
#include "platform/input/input_keys.h"
#include "resources/archive.h"
#include "unit/game/game_fixture.h"
#include "writers/image_dump.h"

namespace {

class PresentTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const std::filesystem::path data = std::filesystem::path(OMBRIX_GAME_DIR) / "data" / "vexlin.jf";
    ASSERT_TRUE(std::filesystem::exists(data)) << "the generated game data";
    std::filesystem::copy_file(data, Dir() / "data" / "vexlin.jf");
    JfOpenArchive("data\\vexlin.jf");
    ASSERT_TRUE(Draw().LoadBlockImage("blocks.pcx"));
    ASSERT_TRUE(Draw().LoadWeaponImage("weapons.pcx"));
    ASSERT_TRUE(Draw().LoadFontImage("font.pcx"));
    FillRow(17, {5, 11});
    FillRow(18, {6, 11});
    FillRow(19, {11});
    FillRow(20, {11});
    for (int at = 0; at < 16; ++at) BlockValues[at] = static_cast<uint8_t>(at % 5);
    StartAtLevel(1);  // shows the level: screen and back buffer agree from here
    Place(0, 1, kStartX, 42, 2);  // lying flat, its blocks reach the box's left column
    Draw().DrawPiece(0, 1, 2, kStartX, 42);
    Draw().PresentFieldRect(0, 0, kPlayfieldWidth, kPlayfieldHeight);
  }

  // The playfield's pixels as red, green, blue rows.
  std::vector<uint8_t> Field(IDirectDrawSurface* surface) {
    const std::vector<uint8_t> all = imagedump::SurfaceRgb(surface);
    std::vector<uint8_t> field;
    const int width = GlobalSettings.xres;
    for (int y = 0; y < kPlayfieldHeight; ++y) {
      const auto row = all.begin() + 3 * ((Draw().playfieldY + y) * width + Draw().playfieldX);
      field.insert(field.end(), row, row + 3 * kPlayfieldWidth);
    }
    return field;
  }
  std::vector<uint8_t> Screen() { return Field(displaytest::Primary()); }
  std::vector<uint8_t> Composed() { return Field(Draw().Surface(kBackBuffer)); }
};

struct PresentCase {
  const char* name;
  std::function<void(CGameLogic&)> action;
};

class PresentCaseTest : public PresentTest, public ::testing::WithParamInterface<PresentCase> {};

std::function<void(CGameLogic&)> Press(int key) {
  return [key](CGameLogic& game) {
    testmode::PressKey(key);
    game.HandleKeys();
    testmode::ReleaseKey(key);
  };
}

TEST_P(PresentCaseTest, TheScreenShowsWhatWasComposed) {
  ASSERT_TRUE(Screen() == Composed()) << "in step before the action";
  const std::vector<uint8_t> before = Screen();
  GetParam().action(Game());
  EXPECT_NE(Composed(), before) << "the action changed the picture";
  EXPECT_TRUE(Screen() == Composed()) << "something drawn was not copied to the screen";
}

// The hook stands high over rows 17 to 20, which are full but for column 11 (and one more cell in
// rows 17 and 18).
const PresentCase kPresentCases[] = {
    {"Left", Press(VK_LEFT)},
    {"Right", Press(VK_RIGHT)},
    {"Turn", Press(VK_UP)},
    {"SoftDrop", Press(VK_DOWN)},
    {"HardDrop", Press(VK_SPACE)},
    {"FallStepThenTickStart",
     [](CGameLogic& g) {
       ASSERT_TRUE(g.FallStep());
       g.PresentPiece();
     }},
    {"Landing",
     [](CGameLogic& g) {
       while (g.FallStep()) g.PresentPiece();
       g.LandPiece();
     }},
    {"LandingThatClearsARow",
     [](CGameLogic& g) {
       g.pieceType = 6;  // the upright bar into the gap of column 11: rows 19 and 20 go
       g.pieceRotation = 0;
       g.pieceX = (11 - 1 - kFirstFieldColumn) * kCellSize;
       g.pieceY = 17 * kCellSize;
       g.LandPiece();
       ASSERT_EQ(g.rowsCleared, 2);
     }},
    {"Blast",
     [](CGameLogic& g) {
       g.armedWeapon = kBomb;
       g.effectPending = 1;
       g.pieceX = (7 - 1 - kFirstFieldColumn) * kCellSize;
       g.pieceY = 18 * kCellSize;
       g.RunEffect();
     }},
};

INSTANTIATE_TEST_SUITE_P(Present, PresentCaseTest, ::testing::ValuesIn(kPresentCases),
                         [](const ::testing::TestParamInfo<PresentCase>& info) { return std::string(info.param.name); });

}  // namespace
