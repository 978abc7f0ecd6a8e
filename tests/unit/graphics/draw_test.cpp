// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics object: device, display depth, the surface set, the pixel-format read-back, the
// blitter choice and the nine lock wrappers.
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "unit/graphics/draw_fixture.h"

namespace {

// Drives CDraw on the headless display and compares its fields, its surfaces and its log with
// fixed expectations. Display switches and screen sizes are set first, because Start() constructs
// the object, creates the surfaces and reads back the pixel format in one go. Where only the
// constructor matters, a test builds CDraw directly and stores it in draw, so that TearDown still
// deletes it. Failure tests rely on set-up stopping at the first error, which leaves the error's
// own message as the last log line.
constexpr const char* kSurfaceText = "Error creating graphics surface. Aborting..";

// The lines of a full display set-up at 32 bits.
const std::vector<std::string> kSetUpLines = {
    "32 bit screen-mode initialized", "Primary surface created!", "Now clearing surface", "Backbuffer created!",
    "Now clearing surface", "Secondary surface created!", "Now clearing surface", "NextPiece surface created!",
    "Now clearing surface", "Block surface created!", "Now clearing surface", "Weapons surface created!",
    "Now clearing surface", "Static surface created!", "Now clearing surface", "Font surface created!",
    "Now clearing surface", "Cursor surface created!"};

TEST_F(DrawTest, SetUpCreatesAndClearsTheSurfacesInOrder) {
  ASSERT_TRUE(Start());
  std::string missing;
  // Other lines may stand between or after the expected ones: Start() ends with the read-back of
  // the primary surface, whose lines follow this list.
  EXPECT_TRUE(testsupport::ContainsInOrder(LinesAfterBanner(), kSetUpLines, &missing)) << missing;
  EXPECT_EQ(draw->bitsPerPixel, 32);
  EXPECT_EQ(draw->bytesPerPixel, 4);
  EXPECT_EQ(displaytest::SurfaceCreations(), 9);
  for (int id = kBackBuffer; id < kSurfaceCount; ++id) {
    // ASSERT leaves the test at the first pixel that is not zero; EXPECT could report 230400
    // failures for the 640 x 360 static surface alone.
    for (uint32_t pixel : Snapshot(static_cast<SurfaceId>(id))) ASSERT_EQ(pixel, 0u) << "surface " << id;
  }
}

struct SizeCase {
  int xres, yres;
};
class SurfaceSizeTest : public DrawTest, public testing::WithParamInterface<SizeCase> {};

// Only the mode, the back buffer and the secondary surface follow the settings.
TEST_P(SurfaceSizeTest, FixedSurfacesKeepTheirSizes) {
  // Must precede Start(), since the surfaces take their sizes while it runs.
  GlobalSettings.xres = GetParam().xres;
  GlobalSettings.yres = GetParam().yres;
  ASSERT_TRUE(Start());
  const struct {
    SurfaceId id;
    int width, height;
  } expected[] = {{kPrimary, GetParam().xres, GetParam().yres},
                  {kBackBuffer, GetParam().xres, GetParam().yres},
                  {kSecondary, GetParam().xres, GetParam().yres},
                  {kFont, 162, 82},
                  {kNextPiece, 256, 116},
                  {kStatic, 640, 360},
                  {kBlock, 112, 400},
                  {kWeapon, 135, 70},
                  {kCursor, 17, 17}};
  for (const auto& e : expected) {
    EXPECT_EQ(S(e.id)->Width(), e.width) << "surface " << e.id;
    EXPECT_EQ(S(e.id)->Height(), e.height) << "surface " << e.id;
  }
}

// The second mode tells a surface that follows the settings from one whose size merely agrees with
// them at 640 x 480.
INSTANTIATE_TEST_SUITE_P(Modes, SurfaceSizeTest, testing::Values(SizeCase{640, 480}, SizeCase{800, 600}));

TEST_F(DrawTest, DisplayRefusing32BitsRunsAt24) {
  displaytest::Refuse32Bits();
  ASSERT_TRUE(Start());
  EXPECT_EQ(draw->bitsPerPixel, 24);
  EXPECT_EQ(draw->bytesPerPixel, 3);
  // Checks that the fallback depth reaches an off-screen surface too, not just the object's own
  // fields.
  EXPECT_EQ(S(kBlock)->BytesPerPixel(), 3);
  // The first line comes from setting the mode and the second from the read-back at the end of
  // Start(), so the surface creation lines lie between them.
  EXPECT_TRUE(testsupport::ContainsInOrder(LinesAfterBanner(), {"24 bit screen-mode initialized", "Bytes Per Pixel : 3 "}));
}

TEST_F(DrawTest, DisplayRefusingBothDepthsCreatesNoSurface) {
  displaytest::RefuseAllDepths();
  GlobalSettings.xres = 800;  // the message names 640x480 all the same
  GlobalSettings.yres = 600;
  EXPECT_FALSE(Start());
  EXPECT_STREQ(ErrorText,
               "Could not initialize graphics mode.\n Make sure you have a video card installed which can\n"
               "display graphics at 640x480 in 24 or 32bit.");
  EXPECT_EQ(LinesAfterBanner().back(), "System does not support neither 24bit nor 32bit graphics mode - aborting!");
  // Not even the primary was attempted: the depth is settled before the first creation.
  EXPECT_EQ(displaytest::SurfaceCreations(), 0);
}

TEST_F(DrawTest, NoDeviceLeavesAnUnusableObject) {
  displaytest::FailDirectDrawCreate();
  draw = new CDraw(0);
  EXPECT_FALSE(draw->HasDevice());
  // Without a device no blitter is chosen, so HasDevice() has to be checked before calling through
  // blit.
  EXPECT_EQ(draw->blit, nullptr);
  EXPECT_STREQ(ErrorText, "Could not initialize DirectX.\nMake sure you have DirectX v5.0 or later installed.");
  EXPECT_EQ(LinesAfterBanner().back(), "Could not create DirectDraw object - aborting!");
}

// Numbers follow the order of creation, which differs from the order of the pitch slots: the font
// is created eighth but keeps its pitch in slot 3.
struct CreationFailure {
  int n;  // which creation fails, counting the primary as 1
  const char* line;
};
class SurfaceCreationTest : public DrawTest, public testing::WithParamInterface<CreationFailure> {};

TEST_P(SurfaceCreationTest, FailureNamesTheSurfaceAndStops) {
  displaytest::FailSurfaceCreation(GetParam().n);
  EXPECT_FALSE(Start());
  EXPECT_STREQ(ErrorText, kSurfaceText);
  EXPECT_EQ(LinesAfterBanner().back(), GetParam().line);
  // The failed attempt is counted as well. With n = 4 there are four attempts, but only the
  // primary, back buffer and secondary surfaces exist afterwards.
  EXPECT_EQ(displaytest::SurfaceCreations(), GetParam().n);
  int made = 0;
  for (IDirectDrawSurface* s : draw->surfaces) made += s != nullptr;
  EXPECT_EQ(made, GetParam().n - 1);  // kept until the object goes
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceCreationTest,
                         testing::Values(CreationFailure{1, "Could not create primary surface!"},
                                         CreationFailure{2, "Could not create backbuffer surface!"},
                                         CreationFailure{3, "Could not create secondary surface!"},
                                         CreationFailure{4, "Could not create nextpiece surface!"},
                                         CreationFailure{5, "Could not create block surface!"},
                                         CreationFailure{6, "Could not create weapon surface!"},
                                         CreationFailure{7, "Could not create static surface!"},
                                         CreationFailure{8, "Could not create font surface!"},
                                         CreationFailure{9, "Could not create cursor surface!"}));

// refuse32 decides the mode that gets set, reported the depth the primary surface then claims,
// with 0 leaving the real one. In {false, 24, 3, true} the mode is 32 bits, the surface claims 24,
// and the object must end with 3 bytes per pixel and log the mismatch.
struct DepthReport {
  bool refuse32;
  int reported;
  int bytesPerPixel;
  bool mismatch;
};
class PrimaryDepthTest : public DrawTest, public testing::WithParamInterface<DepthReport> {};

TEST_P(PrimaryDepthTest, ReadBackCorrectsBytesPerPixel) {
  if (GetParam().refuse32) displaytest::Refuse32Bits();
  displaytest::ReportDepth(GetParam().reported);
  ASSERT_TRUE(Start());
  const int bits = 8 * GetParam().bytesPerPixel;
  // The masks are the decimal forms of 0xFF0000, 0xFF00 and 0xFF, the same at both depths. The
  // space before the closing quote belongs to the logged text.
  std::vector<std::string> expected = {"*** PRIMARY SURFACE DATA : ***",
                                       "RGB bit count : " + std::to_string(bits) + " ",
                                       "Red mask : 16711680 ",
                                       "Green mask : 65280 ",
                                       "Blue mask : 255 ",
                                       "Pitch : " + std::to_string(S(kPrimary)->Pitch()) + " ",
                                       "Bytes Per Pixel : " + std::to_string(GetParam().bytesPerPixel) + " "};
  // The mismatch is logged after the data block, so it has to be the last expected line.
  if (GetParam().mismatch) expected.push_back("Primary Surface had different BPP than the one reported by DDraw");
  const std::vector<std::string> lines = LinesAfterBanner();
  // Guards the next statement: with fewer lines than expected, lines.end() minus the count would
  // point before the start of the vector.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()), expected);
  EXPECT_EQ(draw->bytesPerPixel, GetParam().bytesPerPixel);
  EXPECT_EQ(draw->bitsPerPixel, bits);
}

INSTANTIATE_TEST_SUITE_P(Depths, PrimaryDepthTest,
                         testing::Values(DepthReport{false, 0, 4, false}, DepthReport{true, 0, 3, false},
                                         DepthReport{false, 24, 3, true}, DepthReport{true, 32, 4, true}));

struct BlitterChoice {
  int32_t setting;
  BlitFunction expected;
};
class BlitterChoiceTest : public DrawTest, public testing::WithParamInterface<BlitterChoice> {};

TEST_P(BlitterChoiceTest, SoftwareBlitterOnlyForOne) {
  // InitDisplay() is not needed here, as the constructor already picks the blitter.
  draw = new CDraw(GetParam().setting);
  EXPECT_EQ(draw->blit, GetParam().expected);
}

// The values 2 and -1 show that the setting is compared with 1 and not merely tested for being
// nonzero.
INSTANTIATE_TEST_SUITE_P(Settings, BlitterChoiceTest,
                         testing::Values(BlitterChoice{1, SoftwareBlit}, BlitterChoice{0, HardwareBlit},
                                         BlitterChoice{2, HardwareBlit}, BlitterChoice{-1, HardwareBlit}));

// Pixel pointers are indexed by surface id, but pitches by pitchSlot: the secondary surface uses
// slot 0, the primary 1 and the back buffer 2.
struct LockWrapper {
  SurfaceId id;
  int (CDraw::*lock)();
  void (CDraw::*unlock)();
  const char* failure;
  int pitchSlot;  // where the object keeps this surface's pitch
};
class LockWrapperTest : public DrawTest, public testing::WithParamInterface<LockWrapper> {};

TEST_P(LockWrapperTest, LockStoresPointerAndPitchInTheirSlots) {
  const LockWrapper& w = GetParam();
  ASSERT_TRUE(Start());
  // With every slot at 0, a nonzero pitch afterwards can only come from the lock under test.
  std::fill(std::begin(draw->pitches), std::end(draw->pitches), 0);
  ASSERT_EQ(std::invoke(w.lock, draw), 1);
  EXPECT_EQ(draw->pixels[w.id], S(w.id)->Memory());
  // Looks at all slots, so a pitch stored in another surface's slot fails twice: once where it is
  // missing and once where it landed.
  for (int slot = 0; slot < kSurfaceCount; ++slot) {
    EXPECT_EQ(draw->pitches[slot], slot == w.pitchSlot ? S(w.id)->Pitch() : 0) << "pitch slot " << slot;
  }
  EXPECT_TRUE(S(w.id)->IsLocked());
  std::invoke(w.unlock, draw);
  EXPECT_FALSE(S(w.id)->IsLocked());
}

TEST_P(LockWrapperTest, FailedLockLogsAndLeavesNoPointer) {
  const LockWrapper& w = GetParam();
  ASSERT_TRUE(Start());
  // Has to come after Start(), because the surface to be failed does not exist earlier.
  displaytest::FailNextLock(S(w.id));
  EXPECT_EQ(std::invoke(w.lock, draw), 0);
  EXPECT_EQ(draw->pixels[w.id], nullptr);
  // The pitch must be 0 along with the null pointer, so no value from an earlier lock can be
  // mistaken for a current one.
  EXPECT_EQ(draw->pitches[w.pitchSlot], 0);
  EXPECT_EQ(LinesAfterBanner().back(), w.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, LockWrapperTest,
    testing::Values(
        LockWrapper{kPrimary, &CDraw::LockPrimary, &CDraw::UnlockPrimary, "Error locking primary surface..", 1},
        LockWrapper{kBackBuffer, &CDraw::LockBackBuffer, &CDraw::UnlockBackBuffer, "Error locking backbuffer surface..", 2},
        LockWrapper{kSecondary, &CDraw::LockSecondary, &CDraw::UnlockSecondary, "Error locking secondary surface..", 0},
        LockWrapper{kFont, &CDraw::LockFont, &CDraw::UnlockFont, "Error locking font surface..", 3},
        LockWrapper{kNextPiece, &CDraw::LockNextPiece, &CDraw::UnlockNextPiece, "Error locking nextpiece surface..", 4},
        LockWrapper{kStatic, &CDraw::LockStatic, &CDraw::UnlockStatic, "Error locking static surface..", 5},
        LockWrapper{kBlock, &CDraw::LockBlocks, &CDraw::UnlockBlocks, "Error locking block surface..", 6},
        LockWrapper{kWeapon, &CDraw::LockWeapons, &CDraw::UnlockWeapons, "Error locking weapon surface..", 7},
        LockWrapper{kCursor, &CDraw::LockCursor, &CDraw::UnlockCursor, "Error locking cursor surface..", 8}));

// A surface whose creation failed is absent; locking it fails like any failed lock.
TEST_F(DrawTest, LockOfAnAbsentSurfaceFails) {
  // The ninth creation is the cursor, the last one, so the other eight surfaces exist and only the
  // cursor's entry is null.
  displaytest::FailSurfaceCreation(9);
  EXPECT_FALSE(Start());
  EXPECT_EQ(draw->LockCursor(), 0);
  EXPECT_EQ(LinesAfterBanner().back(), "Error locking cursor surface..");
  // Nothing is asserted afterwards: the call only has to return although there is no surface to
  // unlock.
  draw->UnlockCursor();
}

}  // namespace
