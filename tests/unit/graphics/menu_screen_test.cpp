// SPDX-License-Identifier: GPL-2.0-or-later
// The menu screen: what ShowInitialMeny builds, the rectangles an item and the option change, and
// the mouse cursor with the back buffer as its save-under.
#include <string>
#include <vector>

#include "unit/graphics/draw_fixture.h"

namespace {

using pcxwriter::Image;

constexpr uint8_t kKey[3] = {255, 0, 255};  // the strip's see-through colour, at (263, 0)

void SetPixel(Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
  image.samples[at] = r;
  image.samples[at + 1] = g;
  image.samples[at + 2] = b;
}

// The strip: the key colour under the normal items' checker; the highlighted items opaque all over
// (but for the key pixel itself); and the two option texts (value 1 at x 0 solid, value 0 at x 263 a
// checker, so that some of its pixels stay where value 1 is see-through).
Image MenuStrip() {
  Image strip = pcxwriter::Filled(526, 210, kKey[0], kKey[1], kKey[2]);
  for (int item = 0; item < 5; ++item) {
    for (int y = 35 * item; y < 35 * item + 35; ++y) {
      for (int x = 0; x < 263; ++x) {
        if ((x / 3 + y / 3) % 2 == 0) SetPixel(strip, x, y, 40 * item, 100, 30);
        if (x + y > 0) SetPixel(strip, 263 + x, y, 40 * item, 200, (x / 3 + y / 3) % 2 == 0 ? 30 : 90);
      }
    }
  }
  for (int y = 175; y < 210; ++y) {
    for (int x = 0; x < 85; ++x) {
      if (y < 195) SetPixel(strip, x, y, 250, 250, 0);
      if ((x + y) % 2 == 0) SetPixel(strip, 263 + x, y, 0, 250, 250);
    }
  }
  return strip;
}

class MenuTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(Start());
    title_ = pcxwriter::Pattern(640, 480, 3, 11);
    WritePcx("title.pcx", title_);
    WritePcx("menu02.pcx", MenuStrip());
    Image cursor = pcxwriter::Filled(17, 17, 0, 0, 0);
    for (int i = 0; i < 17; ++i) SetPixel(cursor, i, i, 255, 255, 255);
    for (int i = 0; i < 10; ++i) SetPixel(cursor, 0, i, 200, 200, 200);
    WritePcx("curser01.pcx", cursor);
    ASSERT_EQ(draw->LoadCursorImage("curser01.pcx"), 1);
  }
  Image title_;
};

TEST_F(MenuTest, InitialMenuShowsTitleWithItemsInTheirNormalLook) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  EXPECT_EQ(Snapshot(kPrimary), Snapshot(kBackBuffer));
  const uint32_t key = Px(kSecondary, 263, 0);
  for (int item = 0; item < 5; ++item) {
    for (int y = 0; y < 35; ++y) {
      for (int x = 0; x < 263; ++x) {
        const uint32_t strip = Px(kSecondary, x, 35 * item + y);
        const int sx = 252 + x, sy = 225 + 45 * item + y;
        const uint32_t expected = strip == key ? ImageValue(title_, sx, sy) : strip;
        ASSERT_EQ(Px(kPrimary, sx, sy), expected) << "item " << item << " pixel (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(Px(kPrimary, 10, 10), ImageValue(title_, 10, 10));
}

TEST_F(MenuTest, HighlightingItemTwoChangesOnlyItsRedrawnPart) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  const std::vector<uint32_t> screen = Snapshot(kPrimary), backBuffer = Snapshot(kBackBuffer);
  draw->DrawMenuItem(2, 1);
  EXPECT_EQ(Text(Changed(kPrimary, screen)), Text(RECT{252, 315, 388, 350}));
  EXPECT_EQ(Text(Changed(kBackBuffer, backBuffer)), Text(RECT{252, 315, 388, 350}));
  EXPECT_EQ(Snapshot(kPrimary), Snapshot(kBackBuffer));
}

// The highlight went into the back buffer as well, so erasing the cursor brings it back exactly.
TEST_F(MenuTest, ErasedCursorRestoresTheScreenUnderIt) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  draw->DrawCursor(300, 320);
  const std::vector<uint32_t> withoutCursor = Snapshot(kBackBuffer);
  EXPECT_NE(Snapshot(kPrimary), withoutCursor);
  draw->DrawMenuItem(2, 1);
  const std::vector<uint32_t> highlighted = Snapshot(kBackBuffer);
  draw->EraseCursor(300, 320);
  EXPECT_EQ(Snapshot(kPrimary), highlighted);
}

TEST_F(MenuTest, CursorInTheBottomRightCornerIsDrawn) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  const std::vector<uint32_t> screen = Snapshot(kPrimary);
  const size_t mark = Mark();
  draw->DrawCursor(623, 463);
  EXPECT_EQ(LinesSince(mark).size(), 0u);
  EXPECT_EQ(Px(kPrimary, 639, 479), Px(kCursor, 16, 16));
  EXPECT_EQ(Text(Changed(kPrimary, screen)), Text(RECT{623, 463, 640, 480}));
}

// Both option copies are see-through, and nothing clears the rectangle between them.
TEST_F(MenuTest, OptionTextsAreLaidOverEachOther) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  draw->DrawMenuOption(0);
  const uint32_t valueZero = Px(kSecondary, 263, 196);  // opaque in the value-0 text
  ASSERT_NE(valueZero, Px(kSecondary, 263, 0));
  draw->DrawMenuOption(1);
  EXPECT_EQ(Px(kPrimary, 388, 291), valueZero);  // value 1 is see-through there
  EXPECT_EQ(Px(kPrimary, 388, 270), Px(kSecondary, 0, 175));
  EXPECT_EQ(Px(kBackBuffer, 388, 291), valueZero);
}

TEST_F(MenuTest, OptionValueWithoutATextIsRefused) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  const std::vector<uint32_t> screen = Snapshot(kPrimary);
  const size_t mark = Mark();
  draw->DrawMenuOption(2);
  EXPECT_EQ(Snapshot(kPrimary), screen);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Error blitting surface in Hardware transperant blitter",
                                                        "Error blitting surface in Hardware transperant blitter"}));
}

// A missing strip: the title already sits in the back buffer, but nothing reached the screen.
// A missing picture fails the menu before anything reaches the screen; the title, read first, is
// in the back buffer when only the strip is missing.
struct MissingPicture {
  const char* name;
  const char* file;
  const char* errorLine;
  bool titleRead;
};

class MissingPictureTest : public MenuTest, public ::testing::WithParamInterface<MissingPicture> {};

TEST_P(MissingPictureTest, FailsBeforeAnythingIsShown) {
  std::filesystem::remove(Dir() / GetParam().file);
  const std::vector<uint32_t> screen = Snapshot(kPrimary);
  EXPECT_EQ(draw->ShowInitialMeny(), 0);
  EXPECT_EQ(LinesAfterBanner().back(), GetParam().errorLine);
  if (GetParam().titleRead) EXPECT_EQ(Px(kBackBuffer, 5, 5), ImageValue(title_, 5, 5));
  EXPECT_EQ(Snapshot(kPrimary), screen);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MissingPictureTest,
    ::testing::Values(MissingPicture{"Strip", "menu02.pcx", "Error loading pcx : menu02.pcx from method ShowInitialMeny", true},
                      MissingPicture{"Title", "title.pcx", "Error loading pcx : title.pcx from method ShowInitialMeny", false}),
    [](const ::testing::TestParamInfo<MissingPicture>& info) { return std::string(info.param.name); });

// After a full-screen image the secondary surface no longer holds the strip: an item drawn then
// shows parts of that image.
TEST_F(MenuTest, ItemDrawnAfterAFullScreenImageShowsThatImage) {
  ASSERT_EQ(draw->ShowInitialMeny(), 1);
  const Image help = pcxwriter::Pattern(640, 480, 3, 5);
  WritePcx("help.pcx", help);
  ASSERT_EQ(draw->ShowPcx("help.pcx", 0, 0), 1);
  draw->DrawMenuItem(0, 0);
  EXPECT_EQ(Px(kPrimary, 252 + 7, 225 + 9), ImageValue(help, 7, 9));
}

}  // namespace
