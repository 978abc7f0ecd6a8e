// SPDX-License-Identifier: GPL-2.0-or-later
// The game screen: tiles for blocks and pieces, the bomb tiles of each theme, the playfield, the
// present rectangles with their bottom cut, the next piece, the number fields, the action camera,
// the alert frames and the game-over picture.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game/playfield.h"
#include "platform/core/core_rand.h"
#include "unit/game/screen_fixtures.h"
#include "unit/graphics/draw_fixture.h"
#include "writers/image_dump.h"

namespace {

// Tests the drawing methods by painting each surface with its own pattern, calling a method, and
// comparing pixels of the target with the rectangle they should come from. A snapshot taken before
// the call shows which area changed, so drawing too much fails as well as drawing the wrong thing.
// Methods that compose pieces, blocks and the playfield are checked on the back buffer, while
// those for the next piece and the numbers are checked on the primary surface. The fixture at the
// end builds a complete level screen from picture files instead, and compares the two blitters on
// it.
class GameScreenTest : public DrawTest {
 protected:
  // Start must succeed before any position is set, since the fields belong to the object it
  // provides. Grid and BlockValues are globals and are cleared here so that no test sees another's
  // blocks.
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(Start());
    Grid = PlayfieldGrid{};
    for (uint8_t& v : BlockValues) v = 0;
    // The expected coordinates in the tests are built on these origins: playfield pixel (42, 63)
    // is screen pixel (242, 83).
    draw->playfieldX = 200;
    draw->playfieldY = 20;
    draw->actionCamX = 480;
    draw->actionCamY = 40;
    draw->scoreX = 20;
    draw->scoreY = 300;
    draw->levelX = 20;
    draw->levelY = 340;
    draw->rowsX = 20;
    draw->rowsY = 380;
    draw->nextPieceX = 40;
    draw->nextPieceY = 60;
    draw->theme = 1;
    draw->fontNr = 0;
    // A different seed for each surface makes a copy from the wrong one visible. Tests that expect
    // untouched back buffer pixels ask PatternAt for seed 8.
    Paint(kBlock, 2);
    Paint(kWeapon, 3);
    Paint(kFont, 4);
    Paint(kNextPiece, 5);
    Paint(kStatic, 6);
    Paint(kSecondary, 7);
    Paint(kBackBuffer, 8);
    Paint(kPrimary, 9);
  }

  // Every pixel of `to` at (x, y) equals the source rectangle's pixel; with a key, key-coloured source
  // pixels must show `under` instead (a snapshot of the destination before the copy).
  testing::AssertionResult Shows(SurfaceId to, int x, int y, SurfaceId from, RECT area, const uint32_t* key = nullptr,
                                 const std::vector<uint32_t>* under = nullptr) const {
    for (int row = 0; row < area.bottom - area.top; ++row) {
      for (int column = 0; column < area.right - area.left; ++column) {
        const uint32_t source = Px(from, area.left + column, area.top + row);
        uint32_t expected = source;
        // Whoever passes a key must pass a snapshot too, since it is read without a check. It is
        // indexed by the destination's width and position, not by the source's.
        if (key != nullptr && source == *key) expected = (*under)[static_cast<size_t>(y + row) * S(to)->Width() + x + column];
        const uint32_t actual = Px(to, x + column, y + row);
        if (actual != expected) {
          return testing::AssertionFailure() << "pixel (" << column << ", " << row << ") of the copy at (" << x << ", "
                                             << y << ") is " << actual << ", expected " << expected;
        }
      }
    }
    return testing::AssertionSuccess();
  }
  // Tiles are 21 x 21 pixels on a 22-pixel pitch, with a one-pixel line before each. Tile(3, 2) is
  // the rectangle from (67, 45) up to, but not including, (88, 66).
  static RECT Tile(int column, int row) { return RECT{22 * column + 1, 22 * row + 1, 22 * column + 22, 22 * row + 22}; }
};

struct BlockCase {
  const char* name;
  int theme, colour, value;
  // The tile expected in the block picture, counted in tiles rather than pixels.
  int tileColumn, tileRow;
};

class BlockTileTest : public GameScreenTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTileTest, DrawBlockTakesTheTileOfColourAndValue) {
  const BlockCase& c = GetParam();
  draw->theme = c.theme;
  const std::vector<uint32_t> before = Snapshot(kBackBuffer);
  draw->DrawBlock(42, 63, c.colour, c.value);
  EXPECT_TRUE(Shows(kBackBuffer, 242, 83, kBlock, Tile(c.tileColumn, c.tileRow)));
  // The changed area must be exactly one cell, so a neighbouring tile or a separating line copied
  // along with it would fail.
  EXPECT_EQ(Text(Changed(kBackBuffer, before)), Text(RECT{242, 83, 263, 104}));
}

// An ordinary block takes its column from the value and its row from the colour, whatever the
// theme. Value 100 takes column 0 and row 14 + theme, whatever the colour: theme 3 gives row 17.
INSTANTIATE_TEST_SUITE_P(Tiles, BlockTileTest,
                         testing::Values(BlockCase{"Plain", 1, 2, 3, 3, 2}, BlockCase{"LastVariant", 3, 4, 4, 4, 4},
                                         BlockCase{"BombTheme1", 1, 3, 100, 0, 15},
                                         BlockCase{"BombTheme2", 2, 0, 100, 0, 16},
                                         BlockCase{"BombTheme3AnyColour", 3, 4, 100, 0, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bomb piece is one weapon tile, one cell right of and below the box corner, with the weapon
// surface's pixel (1, 1) as key; erasing the piece restores exactly that cell.
TEST_F(GameScreenTest, BombPieceOfTheme2AndItsErasure) {
  draw->theme = 2;
  Put(kWeapon, 1, 1, 0x00010203u);
  // Tile(0, 1) starts at (1, 23), so this pixel is offset (4, 1) in the tile and must show the old
  // back buffer at (288, 84).
  Put(kWeapon, 5, 24, 0x00010203u);  // a key-coloured pixel inside the theme-2 tile
  const std::vector<uint32_t> before = Snapshot(kBackBuffer);
  draw->DrawPiece(kBombPiece, 0, kBomb, 63, 42);
  const uint32_t key = 0x00010203u;
  // x is 200 + 63 + 21 = 284 and y is 20 + 42 + 21 = 83.
  EXPECT_TRUE(Shows(kBackBuffer, 284, 83, kWeapon, Tile(0, 1), &key, &before));
  EXPECT_EQ(Px(kBackBuffer, 284 + 4, 83 + 1), before[84 * 640 + 288]);
  EXPECT_EQ(Text(Changed(kBackBuffer, before)), Text(RECT{284, 83, 305, 104}));
  // A second snapshot, so that the erasure is measured against the drawn piece and not against the
  // original picture.
  const std::vector<uint32_t> drawn = Snapshot(kBackBuffer);
  draw->ErasePiece(kBombPiece, 0, 63, 42);
  EXPECT_EQ(Text(Changed(kBackBuffer, drawn)), Text(RECT{284, 83, 305, 104}));
  // Erasing copies the secondary surface from the same screen coordinates, so that surface has to
  // hold the clean background.
  EXPECT_TRUE(Shows(kBackBuffer, 284, 83, kSecondary, RECT{284, 83, 305, 104}));
}

TEST_F(GameScreenTest, PieceBlocksTakeTheirValuesFromTheMatrix) {
  draw->theme = 2;
  for (int i = 0; i < 4; ++i) {
    // The matrix is stored column by column: box column i, row j is entry 4 * i + j. The sum
    // modulo 5 gives neighbouring cells different values, so swapped or shifted cells show up as
    // wrong tiles.
    for (int j = 0; j < 4; ++j) BlockValues[4 * i + j] = static_cast<uint8_t>((i + j) % 5);
  }
  BlockValues[4 * 1 + 2] = kBomb;  // box column 1, row 2
  for (int piece = 0; piece < 7; ++piece) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    // Repainted for each piece, otherwise blocks of the previous one would remain in cells that
    // should be empty.
    Paint(kBackBuffer, 8);
    draw->DrawPiece(piece, 1, 3, 0, 0);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        const int x = 200 + 21 * i, y = 20 + 21 * j;
        if (PieceBlock(piece, 1, i, j)) {
          const uint8_t v = BlockValue(i, j);
          // Colour 3 selects tile row 3 for ordinary values; the bomb value selects row 16, the
          // bomb row of theme 2.
          EXPECT_TRUE(Shows(kBackBuffer, x, y, kBlock, v >= kBomb ? Tile(0, 16) : Tile(v, 3)));
        } else {
          // One pixel in the middle is enough here, as a block drawn by mistake would cover the
          // whole cell.
          EXPECT_EQ(Px(kBackBuffer, x + 10, y + 10), PatternAt(x + 10, y + 10, 8)) << "cell " << i << ", " << j;
        }
      }
    }
  }
}

TEST_F(GameScreenTest, PlayfieldDrawsSettledBlocksAndRestoresEmptyCells) {
  // The cells include two opposite corners of the well, so an offset in either direction is
  // caught. Grid column 12 becomes x 200 + (12 - 3) * 21 = 389.
  const int cells[][4] = {{3, 20, 1, 2}, {12, 0, 4, 0}, {7, 10, 0, kBomb}};  // grid column, row, colour, value
  for (const auto& c : cells) {
    const int at = GridIndex(c[0], c[1]);
    Grid.occupancy[at] = 1;
    Grid.colour[at] = static_cast<uint8_t>(c[2]);
    Grid.value[at] = static_cast<uint8_t>(c[3]);
  }
  draw->DrawPlayfield();
  EXPECT_TRUE(Shows(kBackBuffer, 200, 20 + 420, kBlock, Tile(2, 1)));
  EXPECT_TRUE(Shows(kBackBuffer, 200 + 189, 20, kBlock, Tile(0, 4)));
  EXPECT_TRUE(Shows(kBackBuffer, 200 + 84, 20 + 210, kBlock, Tile(0, 15)));
  // Grid column 4, row 0 is empty, so its cell must be overwritten with the background from the
  // secondary surface.
  EXPECT_TRUE(Shows(kBackBuffer, 221, 20, kSecondary, RECT{221, 20, 242, 41}));
  // The well is 210 pixels wide, from 200 to 409; these are the nearest pixels on either side.
  EXPECT_EQ(Px(kBackBuffer, 199, 20), PatternAt(199, 20, 8));  // outside the well: untouched
  EXPECT_EQ(Px(kBackBuffer, 410, 20), PatternAt(410, 20, 8));
}

struct PresentCase {
  const char* name;
  int x, y, width, height;
  // Right and bottom are exclusive, as usual for a RECT.
  RECT copied;
};

class PresentTest : public GameScreenTest, public testing::WithParamInterface<PresentCase> {};

// A rectangle reaching the bottom edge stops one row above it; a negative top starts at 0.
TEST_P(PresentTest, CopiesTheCutRectangleFromTheBackBuffer) {
  const PresentCase& c = GetParam();
  const std::vector<uint32_t> before = Snapshot(kPrimary);
  draw->PresentRect(c.x, c.y, c.width, c.height);
  EXPECT_EQ(Text(Changed(kPrimary, before)), Text(c.copied));
  // Source and target coordinates are the same, since the back buffer and the screen share one
  // layout.
  EXPECT_TRUE(Shows(kPrimary, c.copied.left, c.copied.top, kBackBuffer, c.copied));
}

// With a screen 480 rows high, 39 + 441 reaches 480 and is cut to 479, and 400 + 200 is cut to the
// same row. A top of -10 with height 30 keeps its bottom at 20, so only 20 rows are copied.
INSTANTIATE_TEST_SUITE_P(Rectangles, PresentTest,
                         testing::Values(PresentCase{"Inside", 10, 20, 30, 40, {10, 20, 40, 60}},
                                         PresentCase{"EndsAtTheBottom", 200, 39, 210, 441, {200, 39, 410, 479}},
                                         PresentCase{"PastTheBottom", 0, 400, 50, 200, {0, 400, 50, 479}},
                                         PresentCase{"NegativeTop", 5, -10, 20, 30, {5, 0, 25, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, FieldRectangleIsRelativeToThePlayfield) {
  const std::vector<uint32_t> before = Snapshot(kPrimary);
  draw->PresentFieldRect(21, 42, 84, 63);
  // The origin (200, 20) is added to the corner: (221, 62), and the size 84 x 63 then ends at
  // (305, 125).
  EXPECT_EQ(Text(Changed(kPrimary, before)), Text(RECT{221, 62, 305, 125}));
}

TEST_F(GameScreenTest, NextPieceTileIsLaidOverTheBox) {
  const uint32_t key = 0x00ABCDEFu;
  Put(kNextPiece, 0, 0, key);
  // Tiles here are 64 x 58, four to a row, so piece 7 is column 3 of the second row. Offset (10,
  // 11) in the tile lands on screen pixel (50, 71), which must keep its old content.
  Put(kNextPiece, 64 * 3 + 10, 58 + 11, key);  // piece 7 (the bomb piece) at (192, 58)
  const std::vector<uint32_t> before = Snapshot(kPrimary);
  draw->DrawNextPiece(kBombPiece);
  EXPECT_TRUE(Shows(kPrimary, 40, 60, kNextPiece, RECT{192, 58, 256, 116}, &key, &before));
  EXPECT_EQ(Px(kPrimary, 50, 71), before[71 * 640 + 50]);
}

struct NumberCase {
  const char* name;
  // A pointer to the CDraw method under test, so one test body serves the level, rows and score
  // fields.
  void (CDraw::*draw)(int);
  int value;
  int fontNr;
  int firstX, y;  // where the first digit goes
};

class NumberFieldTest : public GameScreenTest, public testing::WithParamInterface<NumberCase> {};

// Right-aligned digits from the level's font row, straight onto the screen; nothing left of them.
TEST_P(NumberFieldTest, DigitsAreRightAlignedInTheField) {
  const NumberCase& c = GetParam();
  draw->fontNr = c.fontNr;
  const std::vector<uint32_t> before = Snapshot(kPrimary);
  // Calls the method through its pointer on the fixture's object; the struct's member and the
  // fixture's object are both named draw.
  std::invoke(c.draw, draw, c.value);
  const std::string digits = std::to_string(c.value);
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    // Digits lie on a 16 x 20 pitch in the font picture but advance only 15 pixels on the screen,
    // as the separating line is not copied.
    EXPECT_TRUE(Shows(kPrimary, c.firstX + 15 * static_cast<int>(i), c.y, kFont,
                      RECT{16 * d + 1, 20 * c.fontNr + 1, 16 * d + 16, 20 * c.fontNr + 20}))
        << "digit " << i;
  }
  const int width = 15 * static_cast<int>(digits.size());
  // The changed area is exactly as wide as the digits, so neither leading zeros nor blanks may be
  // drawn.
  EXPECT_EQ(Text(Changed(kPrimary, before)), Text(RECT{c.firstX, c.y, c.firstX + width, c.y + 19}));
}

// The level field holds two digits, rows five and score ten. A short number starts further right:
// 4700 leaves six places free, 6 * 15 = 90. A sixth digit in the rows field runs over to the left,
// at 20 - 15. Zero is drawn as one digit.
INSTANTIATE_TEST_SUITE_P(Fields, NumberFieldTest,
                         testing::Values(NumberCase{"LevelNine", &CDraw::DrawLevel, 9, 0, 20 + 15, 340},
                                         NumberCase{"LevelTwelve", &CDraw::DrawLevel, 12, 1, 20, 340},
                                         NumberCase{"SixDigitRows", &CDraw::DrawRows, 123456, 2, 20 - 15, 380},
                                         NumberCase{"RowsZero", &CDraw::DrawRows, 0, 0, 20 + 60, 380},
                                         NumberCase{"ScoreAllDigits", &CDraw::DrawScore, 1234567890, 3, 20, 300},
                                         NumberCase{"ScoreSmall", &CDraw::DrawScore, 4700, 1, 20 + 90, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera window: black, a noise frame over it with the static surface's (0, 0) as key, and the
// whole 128 x 120 window presented (its last column straight from the back buffer).
TEST_F(GameScreenTest, StaticShowsIndependentNoiseFrames) {
  const uint32_t key = 0x00000005u;
  Put(kStatic, 0, 0, key);
  // Each of the four noise frames gets a key pixel at (3, 4), so the black fill can be checked
  // whichever frame is drawn.
  for (int frame = 0; frame < 4; ++frame) Put(kStatic, 128 * frame + 3, 4, key);
  ResetRand();
  // Looks ahead at the two frames the generator will choose; the reset below makes DrawStatic draw
  // the same numbers again.
  const int first = Rand() % 4, second = Rand() % 4;
  // If both draws chose the same frame, the loop could not tell a new choice from a repeated one.
  ASSERT_NE(first, second);
  ResetRand();
  for (int frame : {first, second}) {
    draw->DrawStatic();
    EXPECT_EQ(Px(kBackBuffer, 483, 44), 0u);  // the key pixel of the frame shows the black fill
    // Starts at (4, 5), past the key pixel at (3, 4), and stops before column 127, which the noise
    // does not cover.
    EXPECT_TRUE(Shows(kBackBuffer, 484, 45, kStatic, RECT{128 * frame + 4, 5, 128 * frame + 127, 120}));
    // The window's last column is neither blackened nor covered by noise, so the back buffer's own
    // pattern is still there.
    EXPECT_EQ(Px(kBackBuffer, 480 + 127, 40), PatternAt(607, 40, 8));
    EXPECT_TRUE(Shows(kPrimary, 480, 40, kBackBuffer, RECT{480, 40, 608, 160}));
  }
}

TEST_F(GameScreenTest, OverlayFrameIsLaidOverTheNoise) {
  const uint32_t key = 0x00000005u;
  Put(kStatic, 0, 0, key);
  // The overlay frames lie below the noise, five to a row in two rows of 120 pixels. Frame 7 is
  // column 2 of the second row: x = 2 * 128 = 256, y = 120 + 120 = 240.
  for (int y = 120; y < 360; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x % 128 > 60) Put(kStatic, x, y, key);  // the overlays cover only the window's left half
    }
  }
  ResetRand();
  // The overlay call takes one random number for its noise frame, found in advance in the same way
  // as above.
  const int noise = Rand() % 4;
  ResetRand();
  draw->DrawCamOverlayOnStatic(7);  // frame 7: x 256, y 240
  // Columns 0 to 60 of each overlay frame are not keyed, hence a width of 61.
  EXPECT_TRUE(Shows(kBackBuffer, 480, 40, kStatic, RECT{256, 240, 256 + 61, 360}));
  // On the keyed side the noise frame must show through the overlay.
  EXPECT_TRUE(Shows(kBackBuffer, 480 + 70, 41, kStatic, RECT{128 * noise + 70, 1, 128 * noise + 127, 120}));
  EXPECT_TRUE(Shows(kPrimary, 480, 40, kBackBuffer, RECT{480, 40, 608, 160}));
}

TEST_F(GameScreenTest, AlertFrameComesFromTheBackBuffer) {
  draw->DrawAlertFrame(1);
  // Alert frames are 225 x 332 and lie side by side in the back buffer, so frame 1 starts at x
  // 225. The copy goes to the screen's top left corner.
  EXPECT_TRUE(Shows(kPrimary, 0, 0, kBackBuffer, RECT{225, 0, 450, 332}));
}

TEST_F(GameScreenTest, GameOverPictureIsCentred) {
  pcxwriter::Image picture = pcxwriter::Pattern(140, 43, 3, 9);
  // The picture's first pixel sets the key, so the corner where it lands must show the old screen.
  picture.samples[0] = picture.samples[1] = picture.samples[2] = 0;  // the key
  WritePcx("gameover1.pcx", picture);
  // Thirteen characters and the terminating zero.
  draw->gameOverFile = new char[14];
  std::snprintf(draw->gameOverFile, 14, "gameover1.pcx");
  const std::vector<uint32_t> before = Snapshot(kPrimary);
  draw->ShowGameOver();
  // Centring gives (640 - 140) / 2 = 250 and (480 - 43) / 2 = 218, the half pixel being dropped.
  EXPECT_EQ(Text(Changed(kPrimary, before)), Text(RECT{250, 218, 390, 261}));
  EXPECT_EQ(Px(kPrimary, 250, 218), before[218 * 640 + 250]);
  EXPECT_EQ(Px(kPrimary, 389, 260), ImageValue(picture, 139, 42));
}

TEST_F(GameScreenTest, WithoutBlitFunctionEachCopyIsReportedAndNothingDrawn) {
  draw->blit = nullptr;
  const std::vector<uint32_t> screen = Snapshot(kPrimary), backBuffer = Snapshot(kBackBuffer);
  const size_t mark = Mark();
  draw->DrawLevel(42);
  draw->DrawBlock(0, 0, 1, 1);
  draw->PresentRect(0, 0, 10, 10);
  // Four reports: DrawLevel(42) makes one copy for each of its two digits, and the other two calls
  // make one each.
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>(4, "Error - blit function pointer not initialized!"));
  EXPECT_EQ(Snapshot(kPrimary), screen);
  EXPECT_EQ(Snapshot(kBackBuffer), backBuffer);
}

// A whole level's screen from drawn pictures, as a game's first tick builds it.
class WholeScreenTest : public DrawTest {
 protected:
  // Writes all the pictures and the level description before any graphics object is started,
  // because Compose loads them by name.
  void SetUp() override {
    DrawTest::SetUp();
    namespace fx = screenfixtures;
    // Each hole is x, y, width and height, and has to agree with the positions in theme1.dat
    // below. The sizes follow from the contents: 210 x 441 is 10 x 21 cells, and 150, 30 and 75
    // are ten, two and five digits of 15 pixels.
    const fx::Hole holes[] = {{215, 20, 210, 441}, {470, 40, 128, 120}, {480, 200, 64, 58},
                              {455, 300, 150, 19}, {455, 340, 30, 19},  {455, 380, 75, 19}};
    WritePcx("back1.pcx", fx::Background(640, 480));
    WritePcx("frame1.pcx", fx::Frame(640, 480, holes, 6));
    WritePcx("blocks.pcx", fx::Blocks());
    WritePcx("weapons.pcx", fx::Weapons());
    WritePcx("font.pcx", fx::Font());
    WritePcx("next1.pcx", fx::NextPieces(PieceTable));
    WritePcx("static1.pcx", fx::Static());
    testsupport::WriteFile(Dir() / "theme1.dat",
                           std::string("// first level //\nField 215 20\nActionCam 470 40\nNextPiece 480 200\n"
                                       "Score 455 300\nLevel 455 340\nRows 455 380\nTheme 1\nFontNr 1\n"
                                       "Background back1.pcx\nFrame frame1.pcx\nStaticFile static1.pcx\n"
                                       "NextPieceFile next1.pcx\nGameOverFile over1.pcx\nend\n"));
    Grid = PlayfieldGrid{};
    for (int column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) {
      for (int row = 17; row < kFieldRows; ++row) {
        // Leaves scattered gaps so that the background shows between the blocks; column 3, row 18
        // gives 75 and stays empty.
        if ((column * 7 + row * 3) % 5 == 0) continue;
        const int at = GridIndex(column, row);
        Grid.occupancy[at] = 1;
        Grid.colour[at] = static_cast<uint8_t>((column + row) % 5);
        Grid.value[at] = static_cast<uint8_t>(column % 5);
      }
    }
    // Must be a cell the loop has filled: column 6, row 19 gives 99, which is not a multiple of 5.
    Grid.value[GridIndex(6, 19)] = kBomb;
    for (int i = 0; i < 16; ++i) BlockValues[i] = static_cast<uint8_t>(i % 5);
  }

  // Start-up's images, the level, a falling piece, the bomb piece, the next piece, the numbers and the
  // camera's noise, with a fresh graphics object on the given blitter.
  void Compose(int32_t blitter) {
    // A second call in one test would otherwise leak the earlier object. The pointer is cleared so
    // that it does not dangle if Start fails.
    delete draw;
    draw = nullptr;
    // Makes the noise frame the same in each run; without it, two screens could differ for reasons
    // unrelated to the blitter.
    ResetRand();
    ASSERT_TRUE(Start(blitter));
    ASSERT_EQ(draw->LoadFontImage("font.pcx"), 1);
    ASSERT_EQ(draw->LoadBlockImage("blocks.pcx"), 1);
    ASSERT_EQ(draw->LoadWeaponImage("weapons.pcx"), 1);
    draw->LevelParser("theme1.dat");
    ASSERT_EQ(draw->ShowLevel(), 1);
    draw->DrawPiece(2, 0, 2, 84, 105);
    // DrawPiece only changes the back buffer, so its box of 4 x 4 cells, 84 pixels square, has to
    // be presented afterwards.
    draw->PresentFieldRect(84, 105, 84, 84);
    draw->DrawPiece(kBombPiece, 0, kBomb, 0, 168);
    draw->PresentFieldRect(0, 168, 84, 84);
    // From here each call puts its result on the screen itself, so nothing is presented
    // separately.
    draw->DrawNextPiece(5);
    draw->DrawScore(12345);
    draw->DrawLevel(3);
    draw->DrawRows(27);
    draw->DrawStatic();
  }
};

// The composed screen is dumped as a PNG (to the scratch folder and the system's temporary folder) for
// a look.
TEST_F(WholeScreenTest, LevelScreenComposesFromItsPictures) {
  Compose(0);
  // The score's last digit, 5, in font row 1; a settled block; the falling piece; the camera's noise.
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 15; ++x) {
      // The score 12345 is right-aligned in ten places, so its last digit starts at 455 + 9 * 15 =
      // 590.
      ASSERT_EQ(Px(kPrimary, 455 + 135 + x, 300 + y), Px(kFont, 16 * 5 + 1 + x, 20 + 1 + y));
    }
  }
  // The settled block at column 3, row 20: colour (3 + 20) % 5 and value 3 % 5 are both 3, so tile
  // (3, 3), compared at its centre.
  EXPECT_EQ(Px(kPrimary, 215 + 10, 20 + 20 * 21 + 10), Px(kBlock, 22 * 3 + 1 + 10, 22 * 3 + 1 + 10));
  // Box column 1, row 1 of the falling piece reads entry 5 of BlockValues, which is 5 % 5 = 0, so
  // the tile is column 0 in the row of colour 2.
  EXPECT_EQ(Px(kPrimary, 215 + 84 + 21 + 10, 20 + 105 + 21 + 10), Px(kBlock, 1 + 10, 22 * 2 + 1 + 10));
  // The camera window must no longer show the plain background.
  EXPECT_NE(Px(kPrimary, 470 + 60, 40 + 60), Px(kSecondary, 470 + 60, 40 + 60));

  const std::filesystem::path dump = Dir() / "level_screen.png";
  ASSERT_TRUE(imagedump::DumpPng(S(kPrimary), dump.string()));
  // A failed copy to the temporary folder is ignored and does not fail the test.
  std::error_code ignored;
  std::filesystem::copy_file(dump, std::filesystem::temp_directory_path() / "ombrix_level_screen.png",
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

// With the software blitter the same screen comes out, pixel for pixel, in both depths.
TEST_F(WholeScreenTest, SoftwareBlitterComposesTheSameScreen) {
  for (const bool refuse32 : {false, true}) {
    SCOPED_TRACE(refuse32 ? "24 bits" : "32 bits");
    std::vector<uint32_t> screens[2];
    for (const int32_t blitter : {0, 1}) {
      // Has to come before Compose, which starts the display and settles the colour depth.
      if (refuse32) displaytest::Refuse32Bits();
      Compose(blitter);
      screens[blitter] = Snapshot(kPrimary);
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of thousands of
    // pixels.
    EXPECT_TRUE(screens[0] == screens[1]);
    // Confirms that the intended depth was really in use; otherwise the 24-bit round could pass
    // while repeating the 32-bit one.
    EXPECT_EQ(draw->bytesPerPixel, refuse32 ? 3 : 4);
  }
}

}  // namespace
