// SPDX-License-Identifier: GPL-2.0-or-later
// The image loaders and the full-screen images: their log lines, what reaches which surface, and
// what a failure leaves behind.
#include <functional>
#include <string>
#include <vector>

#include "unit/graphics/draw_fixture.h"

namespace {

using pcxwriter::Image;

// One row of the table that drives LoaderTest. The member function is called with std::invoke on
// the fixture's draw object, and surface is where its pixels have to land. A load that works logs
// first as its opening line and success as its last; a load that fails returns 0 and ends with
// failure instead.
struct Loader {
  const char* name;
  int (CDraw::*load)(const char*);
  SurfaceId surface;
  const char* first;
  const char* failure;
  const char* success;
};

// The texts are compared whole, so their uneven dots and colons, such as the "..:" that ends
// Block's failure line, are part of what is checked. Each row runs through the three LoaderTest
// cases below, so a further loader needs only a row here.
const Loader kLoaders[] = {
    {"Font", &CDraw::LoadFontImage, kFont, "Loading font...", "Error loading pcx with font..", "Finished loading font.."},
    {"Block", &CDraw::LoadBlockImage, kBlock, "Loading Block file...", "Error loading pcx with blocks..:",
     "Finished loading Block file.."},
    {"Weapon", &CDraw::LoadWeaponImage, kWeapon, "Loading Weapons file...", "Error loading pcx with weapons...",
     "Finished loading Weapons file.."},
    {"Cursor", &CDraw::LoadCursorImage, kCursor, "Loading cursor file...", "Error loading pcx file with cursor..",
     "Finished loading cursor file.."},
    {"NextPiece", &CDraw::LoadNextPieceImage, kNextPiece, "Loading NextPiece file...",
     "Error loading pcx file with nextpiece..", "Finished loading NextPiece file.."},
    {"Static", &CDraw::LoadStaticImage, kStatic, "Loading Static file...", "Error loading pcx file with static..",
     "Finished loading Static file.."},
};

class LoaderTest : public DrawTest, public testing::WithParamInterface<Loader> {};

// An image two pixels smaller than its surface each way: the last two columns and rows stay black,
// and in 32-bit mode every pixel's fourth byte stays 0.
TEST_P(LoaderTest, LoadsIntoItsSurfaceAndLogsItsLines) {
  const Loader& l = GetParam();
  ASSERT_TRUE(Start());
  const Image image = pcxwriter::Pattern(S(l.surface)->Width() - 2, S(l.surface)->Height() - 2);
  WritePcx("image.pcx", image);
  // Taken after Start, so that front() is the loader's own first line and not something logged
  // while the display was set up.
  const size_t mark = Mark();
  EXPECT_EQ(std::invoke(l.load, draw, "image.pcx"), 1);
  for (int y = 0; y < S(l.surface)->Height(); ++y) {
    for (int x = 0; x < S(l.surface)->Width(); ++x) {
      // On a surface 100 pixels wide the image is 98 wide, so x 97 must hold image data and x 98
      // must be 0. ASSERT ends the scan at the first wrong pixel instead of reporting thousands.
      const bool inside = x < image.width && y < image.height;
      ASSERT_EQ(Px(l.surface, x, y), inside ? ImageValue(image, x, y) : 0u) << "pixel (" << x << ", " << y << ")";
    }
  }
  // The pixels are written under a lock, which the loader has to release on success and on a
  // missing file alike.
  EXPECT_FALSE(S(l.surface)->IsLocked());
  const std::vector<std::string> lines = LinesSince(mark);
  // Only the two ends of the log are compared; what is logged between them is left open.
  EXPECT_EQ(lines.front(), l.first);
  EXPECT_EQ(lines.back(), l.success);
}

// The first line is logged even though there is no file to read, so it must still open the log
// here.
TEST_P(LoaderTest, MissingFileFailsWithItsLine) {
  const Loader& l = GetParam();
  ASSERT_TRUE(Start());
  const size_t mark = Mark();
  EXPECT_EQ(std::invoke(l.load, draw, "absent.pcx"), 0);
  const std::vector<std::string> lines = LinesSince(mark);
  EXPECT_EQ(lines.front(), l.first);
  EXPECT_EQ(lines.back(), l.failure);
  EXPECT_FALSE(S(l.surface)->IsLocked());
}

// A failed lock: the lock's line, the loader's line, nothing decoded.
TEST_P(LoaderTest, FailedLockDecodesNothing) {
  const Loader& l = GetParam();
  ASSERT_TRUE(Start());
  WritePcx("image.pcx", pcxwriter::Pattern(8, 8));
  // The image on disk is valid, which leaves the lock as the only reason for the load to fail.
  displaytest::FailNextLock(S(l.surface));
  const size_t mark = Mark();
  EXPECT_EQ(std::invoke(l.load, draw, "image.pcx"), 0);
  const std::vector<std::string> lines = LinesSince(mark);
  // An ASSERT, because lines[2] is read next and would lie out of range in a shorter log. The
  // loader's opening line is lines[0].
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], l.failure);
  EXPECT_EQ(Px(l.surface, 0, 0), 0u);
}

// The row's name becomes the end of the test's name, as in
// Loaders/LoaderTest.MissingFileFailsWithItsLine/Font, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderTest, testing::ValuesIn(kLoaders),
                         [](const auto& info) { return std::string(info.param.name); });

// In 24-bit mode images load and blit with 3-byte pixels.
TEST_F(DrawTest, ImagesLoadAndShowIn24Bits) {
  // Has to come before Start, which settles the display mode; afterwards the refusal would be too
  // late.
  displaytest::Refuse32Bits();
  ASSERT_TRUE(Start());
  const Image image = pcxwriter::Pattern(640, 480, 3, 2);
  WritePcx("help.pcx", image);
  ASSERT_EQ(draw->ShowPcx("help.pcx", 0, 0), 1);
  // A sample of 69 rows by 128 columns, 8832 pixels, is enough here: a wrong pixel size or row
  // length would shift the picture nearly everywhere.
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(Px(kPrimary, x, y), ImageValue(image, x, y));
  }
}

TEST_F(DrawTest, ShowPcxReachesOnlyThePrimarySurface) {
  ASSERT_TRUE(Start());
  const Image image = pcxwriter::Pattern(640, 480, 3, 1);
  WritePcx("credits.pcx", image);
  // Painted so that a stray copy into the back buffer, or a clearing of it, shows up in the later
  // comparison.
  Paint(kBackBuffer, 3);
  const std::vector<uint32_t> backBuffer = Snapshot(kBackBuffer);
  ASSERT_EQ(draw->ShowPcx("credits.pcx", 0, 0), 1);
  EXPECT_EQ(Px(kPrimary, 639, 479), ImageValue(image, 639, 479));
  // The image is decoded into the secondary surface and copied from there to the screen, so the
  // two end up equal.
  EXPECT_EQ(Snapshot(kPrimary), Snapshot(kSecondary));
  EXPECT_EQ(Snapshot(kBackBuffer), backBuffer);
}

TEST_F(DrawTest, MissingFullScreenImageLeavesTheScreen) {
  ASSERT_TRUE(Start());
  Paint(kPrimary, 8);
  const std::vector<uint32_t> screen = Snapshot(kPrimary);
  // Both variants share the behaviour and differ only in the method name that ends their log line.
  for (const bool transparent : {false, true}) {
    EXPECT_EQ(transparent ? draw->ShowPcxTrans("help.pcx", 0, 0) : draw->ShowPcx("help.pcx", 0, 0), 0);
    EXPECT_EQ(LinesAfterBanner().back(),
              transparent ? "Error loading pcx : help.pcx from method ShowPcxTrans"
                          : "Error loading pcx : help.pcx from method ShowPcx");
    EXPECT_EQ(Snapshot(kPrimary), screen);
  }
  EXPECT_EQ(draw->LoadPcxToBackBuffer("gameover.pcx"), 0);
  EXPECT_EQ(LinesAfterBanner().back(), "Error loading pcx : gameover.pcx from method LoadPcxToBackBuffer");
}

// The image's top-left colour lets the previous screen show through wherever it appears.
TEST_F(DrawTest, ShowPcxTransLetsTheKeyColourThrough) {
  ASSERT_TRUE(Start());
  Image image = pcxwriter::Filled(640, 480, 10, 20, 30);
  for (int x = 100; x < 200; ++x) {
    for (int y = 100; y < 150; ++y) {
      // Three samples per pixel, red first: pixel (100, 100) starts at (100 * 640 + 100) * 3 =
      // 192300. Only red changes, so the box is (200, 20, 30) against the key (10, 20, 30).
      const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
      image.samples[at] = 200;  // a red box on a see-through ground
    }
  }
  WritePcx("alert.pcx", image);
  Paint(kPrimary, 5);
  const std::vector<uint32_t> before = Snapshot(kPrimary);
  ASSERT_EQ(draw->ShowPcxTrans("alert.pcx", 0, 0), 1);
  // Right and bottom are exclusive: the last changed pixel is (199, 149), where the loops above
  // end.
  EXPECT_EQ(Text(Changed(kPrimary, before)), Text(RECT{100, 100, 200, 150}));
  EXPECT_EQ(Px(kPrimary, 150, 120), ImageValue(image, 150, 120));
}

TEST_F(DrawTest, LoadPcxToBackBufferShowsNothing) {
  ASSERT_TRUE(Start());
  const Image image = pcxwriter::Pattern(140, 43);
  WritePcx("gameover.pcx", image);
  const std::vector<uint32_t> screen = Snapshot(kPrimary);
  ASSERT_EQ(draw->LoadPcxToBackBuffer("gameover.pcx"), 1);
  // The image is 140 by 43, so (139, 42) is its last pixel and (140, 42) the first one beside it,
  // which stays black.
  EXPECT_EQ(Px(kBackBuffer, 139, 42), ImageValue(image, 139, 42));
  EXPECT_EQ(Px(kBackBuffer, 140, 42), 0u);
  EXPECT_EQ(Snapshot(kPrimary), screen);
}

// With no blit function the image is decoded, the copy is reported, and the result is success.
TEST_F(DrawTest, ShowPcxWithoutBlitFunctionStillSucceeds) {
  ASSERT_TRUE(Start());
  draw->blit = nullptr;
  WritePcx("help.pcx", pcxwriter::Pattern(20, 20));
  EXPECT_EQ(draw->ShowPcx("help.pcx", 0, 0), 1);
  EXPECT_EQ(LinesAfterBanner().back(), "Error - blit function pointer not initialized!");
  EXPECT_EQ(Px(kPrimary, 1, 1), 0u);
}

}  // namespace
