// SPDX-License-Identifier: GPL-2.0-or-later
// The display stand-in's device and the headless display's test switches, the window-to-game
// mapping, and (where a display is present) the real window.
#include "platform/display/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display_headless.h"
#include "platform/display/display_window.h"
#include "platform/loop/loop_pump.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"
#include "support/test_support.h"
#include "unit/platform/display/display_fixture.h"
#include "support/host_process.h"

namespace {

using namespace displayfixture;

TEST(DisplayDevice, ThePrimaryHasTheModesSizeAndIsOneOfAKind) {
  testmode::Scope scope;
  IDirectDraw* device = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  IDirectDrawSurface* primary = nullptr;
  // The primary takes its size from the display mode, as the description gives no width or height,
  // so creation has to fail until SetDisplayMode has succeeded.
  EXPECT_NE(device->CreateSurface(&desc, &primary, nullptr), DD_OK) << "no surface before the mode is set";
  EXPECT_EQ(primary, nullptr);
  ASSERT_EQ(device->SetDisplayMode(800, 600, 32), DD_OK);
  ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
  EXPECT_EQ(primary->Width(), 800);
  EXPECT_EQ(primary->Height(), 600);
  EXPECT_TRUE(primary->IsPrimary());
  EXPECT_EQ(displaytest::Primary(), primary);
  EXPECT_EQ(displaytest::Device(), device);
  IDirectDrawSurface* second = nullptr;
  // Refused while the first primary is alive. Releasing that one is what makes
  // displaytest::Primary() null again below.
  EXPECT_NE(device->CreateSurface(&desc, &second, nullptr), DD_OK);
  primary->Release();
  EXPECT_EQ(displaytest::Primary(), nullptr);
  device->Release();
  EXPECT_EQ(displaytest::Device(), nullptr);
}

TEST(DisplayDevice, RefusesBadDepthsSizesAndDescriptions) {
  testmode::Scope scope;
  Display display(32);
  for (uint32_t bits : {0u, 8u, 15u, 16u, 31u, 33u, 64u}) {
    EXPECT_EQ(display.device->SetDisplayMode(640, 480, bits), DDERR_UNSUPPORTEDMODE) << bits;
  }
  struct Case {
    const char* name;
    // Each case spoils one part of an otherwise good description. In the huge case both sides are
    // 0x80000000, negative as signed numbers, and their product wraps to 0 in 32 bits, so a size
    // check done after a narrow multiplication would miss it.
    uint32_t size, flags, width, height;
  } cases[] = {{"unsized", 0, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, 4, 4},
               {"no caps", sizeof(DDSURFACEDESC), DDSD_WIDTH | DDSD_HEIGHT, 4, 4},
               {"no width", sizeof(DDSURFACEDESC), DDSD_CAPS | DDSD_HEIGHT, 4, 4},
               {"zero width", sizeof(DDSURFACEDESC), DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, 0, 4},
               {"zero height", sizeof(DDSURFACEDESC), DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, 4, 0},
               {"huge", sizeof(DDSURFACEDESC), DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, 0x80000000u, 0x80000000u}};
  for (const Case& c : cases) {
    DDSURFACEDESC desc{};
    desc.dwSize = c.size;
    desc.dwFlags = c.flags;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    // Starts as a non-null pointer that is not a surface and is never followed, so the check for
    // null below proves that a failed call writes the result.
    IDirectDrawSurface* s = reinterpret_cast<IDirectDrawSurface*>(&desc);
    EXPECT_EQ(display.device->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPARAMS) << c.name;
    EXPECT_EQ(s, nullptr) << c.name;
  }
}

TEST(DisplayDevice, VideoSurfacesAreSystemMemoryTextures) {
  testmode::Scope scope;
  Display display(24);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = 127;
  desc.dwHeight = 95;
  desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE;
  IDirectDrawSurface* video = nullptr;
  ASSERT_EQ(display.device->CreateSurface(&desc, &video, nullptr), DD_OK);
  // Hands the surface to the fixture, which releases it before the device.
  display.made.push_back(video);
  DDSURFACEDESC read = SizedDesc();
  ASSERT_EQ(video->GetSurfaceDesc(&read), DD_OK);
  EXPECT_EQ(read.ddpfPixelFormat.dwRGBBitCount, 24u);
  EXPECT_EQ(read.ddsCaps.dwCaps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE), DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE);
  IDirectDrawSurface* screen = display.Make(640, 480);
  // Stretches 127 x 95 to 640 x 200, so width and height grow by different factors. The BltFast
  // after it copies at the original size and ends at column 383 and row 287, well inside the
  // screen.
  RECT band{0, 140, 640, 340};
  EXPECT_EQ(screen->Blt(&band, video, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(screen->BltFast(256, 192, video, nullptr, DDBLTFAST_WAIT), DD_OK);
}

TEST(DisplayDevice, SurfacesOutliveAReleasedDevice) {
  testmode::Scope scope;
  // Uses a bare device instead of the Display helper, whose destructor releases surfaces first;
  // here the device has to go first.
  IDirectDraw* device = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  ASSERT_EQ(device->SetDisplayMode(64, 48, 32), DD_OK);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 8;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface *a = nullptr, *b = nullptr;
  ASSERT_EQ(device->CreateSurface(&desc, &a, nullptr), DD_OK);
  ASSERT_EQ(device->CreateSurface(&desc, &b, nullptr), DD_OK);
  device->Release();
  Put(a, 3, 3, 0x445566);
  EXPECT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(b->PixelAt(3, 3), 0x445566u);
  a->Release();
  b->Release();
}

TEST(DisplayDevice, PixelAtOutsideTheSurfaceIsZero) {
  testmode::Scope scope;
  Display display(24);
  IDirectDrawSurface* s = display.Make(3, 3);
  Pattern(s);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) EXPECT_EQ(s->PixelAt(x, y), 0u) << x << ", " << y;
  // Pattern passes values with 0x5A in the top byte, but a 24-bit surface stores only three bytes.
  // The read must come back with that byte clear and not filled from the next pixel or the
  // padding.
  EXPECT_EQ(s->PixelAt(2, 2) & ~Mask(s), 0u);
}

// The test switches.
class DisplaySwitches : public testing::Test {
 protected:
  testmode::Scope scope;
};

TEST_F(DisplaySwitches, RefusingThirtyTwoBitsLeavesTwentyFour) {
  // Set before the device is made. The helper then asks for 24 bits because its constructor
  // expects the mode to be accepted.
  displaytest::Refuse32Bits();
  Display display(24);
  EXPECT_EQ(display.device->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(display.device->SetDisplayMode(640, 480, 24), DD_OK);
  EXPECT_EQ(display.Make(4, 4)->BytesPerPixel(), 3);
}

TEST_F(DisplaySwitches, RefusingAllDepthsFailsEveryModeSet) {
  displaytest::RefuseAllDepths();
  // The Display helper would report a failure when its mode is refused, so the device is made and
  // released by hand.
  IDirectDraw* device = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(device->SetDisplayMode(640, 480, 24), DDERR_UNSUPPORTEDMODE);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  // With both depths refused no mode was ever set, so there is no size a primary could take.
  EXPECT_NE(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
  device->Release();
}

TEST_F(DisplaySwitches, TheNthSurfaceCreationFailsAndOnlyThatOne) {
  displaytest::FailSurfaceCreation(3);
  Display display(32);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 4;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  for (int n = 1; n <= 5; ++n) {
    IDirectDrawSurface* s = nullptr;
    const HRESULT result = display.device->CreateSurface(&desc, &s, nullptr);
    // Holds for all five passes: success is expected exactly when n is not 3, and the pointer must
    // agree with the result code.
    EXPECT_EQ(result == DD_OK, n != 3) << "creation " << n;
    EXPECT_EQ(s != nullptr, n != 3) << "creation " << n;
    if (s) display.made.push_back(s);
  }
  // The refused creation counts too: four surfaces were made, yet the counter stands at 5.
  EXPECT_EQ(displaytest::SurfaceCreations(), 5);
}

TEST_F(DisplaySwitches, ReportedDepthIsWhatThePrimaryAndItsSurfacesHave) {
  for (auto [set, reported] : {std::pair{24, 32}, {32, 24}}) {
    // Clears the switches left by the previous pass. The helper made in that pass is already gone,
    // as it lives inside the loop body.
    testmode::Install();
    displaytest::ReportDepth(reported);
    Display display(set);
    DDSURFACEDESC desc = SizedDesc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(display.device->CreateSurface(&desc, &primary, nullptr), DD_OK);
    display.made.push_back(primary);
    DDSURFACEDESC read = SizedDesc();
    ASSERT_EQ(primary->GetSurfaceDesc(&read), DD_OK);
    EXPECT_EQ(read.ddpfPixelFormat.dwRGBBitCount, static_cast<uint32_t>(reported)) << "mode set at " << set;
    // Ordinary surfaces follow the reported depth as well: a mode set at 24 and reported as 32
    // gives 4 bytes per pixel, and the reverse gives 3.
    EXPECT_EQ(display.Make(4, 4)->BytesPerPixel(), reported / 8) << "mode set at " << set;
  }
}

TEST_F(DisplaySwitches, DirectDrawCreateCanBeMadeToFail) {
  displaytest::FailDirectDrawCreate();
  // Any non-null value will do: it is never used as a device and only shows that the failing call
  // resets the pointer.
  IDirectDraw* device = reinterpret_cast<IDirectDraw*>(this);
  EXPECT_NE(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device, nullptr);
}

TEST_F(DisplaySwitches, TheNextLockOfOneSurfaceFailsOnce) {
  Display display(32);
  IDirectDrawSurface* a = display.Make(4, 4);
  IDirectDrawSurface* b = display.Make(4, 4);
  displaytest::FailNextLock(a);
  DDSURFACEDESC desc = SizedDesc();
  // Locking the other surface first shows that the switch is tied to one surface and is not used
  // up by a lock elsewhere.
  ASSERT_EQ(b->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  b->Unlock(nullptr);
  EXPECT_NE(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_FALSE(a->IsLocked());
  EXPECT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  a->Unlock(nullptr);
}

TEST_F(DisplaySwitches, EverySwitchClearsWhenTheBackEndIsInstalledAgain) {
  displaytest::RefuseAllDepths();
  displaytest::FailDirectDrawCreate();
  displaytest::FailSurfaceCreation(1);
  displaytest::ReportDepth(24);
  // Reinstalls inside the live scope, after every switch above has been set. If one survived, the
  // creation, the mode, the first surface or its depth below would come out wrong.
  testmode::Install();
  EXPECT_EQ(displaytest::SurfaceCreations(), 0);
  Display display(32);
  ASSERT_NE(display.device, nullptr);
  IDirectDrawSurface* s = display.Make(4, 4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BytesPerPixel(), 4);
}

TEST(DisplayHeadless, WindowMappingIsOneToOneWithinTheMode) {
  testmode::Scope scope;
  Display display(32);  // 64 x 48
  EXPECT_DOUBLE_EQ(DisplayScale(), 1.0);
  int x = -1, y = -1;
  EXPECT_TRUE(DisplayWindowToGame(10, 20, &x, &y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  // One past the last column and beyond the last row. The answer is false, but the point is still
  // written, pulled to the nearest pixel, 63, 47.
  EXPECT_FALSE(DisplayWindowToGame(64, 50, &x, &y));
  EXPECT_EQ(x, 63);
  EXPECT_EQ(y, 47);
  EXPECT_FALSE(DisplayWindowToGame(-3, 5, &x, &y));
  EXPECT_EQ(x, 0);
}

// A window of one size showing a game of another: whole scales where they fill the window well, the
// fitting fraction where they do not, centred, borders outside the game.
TEST(DisplayWindowMapping, PointsMapThroughTheScaleAndTheBorders) {
  // The candidate scale is the smaller of the width and height ratios. For 1920 x 1080 it is 2.25
  // and drops to 2, and for 1280 x 1024 it is about 2.13 and drops to 2, but 1.25, 1.6 and 2.5 are
  // kept because a whole scale would leave too much of the window empty.
  struct Case {
    const char* name;
    int windowW, windowH, gameW, gameH;
    double scale;
    // The border is half of what the picture leaves free. At 1366 x 768 the picture is 640 * 1.6 =
    // 1024 wide, so (1366 - 1024) / 2 = 171 is its first column and 171 + 1024 - 1 = 1194 its
    // last.
    int windowX, windowY;
    bool inside;
    // Filled in for points outside too, where they give the nearest game pixel. In the 1280 x 1024
    // case the window point 5, 31 lies one row above the picture and becomes 2, 0. With no window
    // the scale is 1 without borders, so 700, -4 becomes 639, 0.
    int gameX, gameY;
  } cases[] = {
      {"2x window, origin", 1280, 960, 640, 480, 2, 0, 0, true, 0, 0},
      {"2x window, last pixel", 1280, 960, 640, 480, 2, 1279, 959, true, 639, 479},
      {"2x window, middle", 1280, 960, 640, 480, 2, 641, 481, true, 320, 240},
      {"1280x1024 full screen, top border", 1280, 1024, 640, 480, 2, 5, 31, false, 2, 0},
      {"1280x1024 full screen, first row", 1280, 1024, 640, 480, 2, 5, 32, true, 2, 0},
      {"1280x1024 full screen, last row", 1280, 1024, 640, 480, 2, 1279, 991, true, 639, 479},
      {"1280x1024 full screen, bottom border", 1280, 1024, 640, 480, 2, 1279, 992, false, 639, 479},
      {"1920x1080, left border", 1920, 1080, 640, 480, 2, 319, 60, false, 0, 0},
      {"1920x1080, first pixel", 1920, 1080, 640, 480, 2, 320, 60, true, 0, 0},
      {"1920x1080, right border", 1920, 1080, 640, 480, 2, 1600, 500, false, 639, 220},
      {"2560x1440, 3x", 2560, 1440, 640, 480, 3, 320 + 32, 22, true, 10, 7},
      {"1366x768 full screen, 1.6x, left border", 1366, 768, 640, 480, 1.6, 170, 0, false, 0, 0},
      {"1366x768 full screen, first pixel", 1366, 768, 640, 480, 1.6, 171, 0, true, 0, 0},
      {"1366x768 full screen, middle", 1366, 768, 640, 480, 1.6, 171 + 512, 384, true, 320, 240},
      {"1366x768 full screen, last pixel", 1366, 768, 640, 480, 1.6, 1194, 767, true, 639, 479},
      {"1366x768 full screen, right border", 1366, 768, 640, 480, 1.6, 1195, 767, false, 639, 479},
      {"1000x600 window, 1.25x", 1000, 600, 640, 480, 1.25, 100 + 400, 300, true, 320, 240},
      {"1920x1200, 2.5x", 1920, 1200, 640, 480, 2.5, 160 + 25, 25, true, 10, 10},
      {"800x600 game, same window", 800, 600, 800, 600, 1, 799, 0, true, 799, 0},
      {"no window", 0, 0, 640, 480, 1, 700, -4, false, 639, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(WindowScale(c.windowW, c.windowH, c.gameW, c.gameH), c.scale) << c.name;
    // Values no case expects, so an output left unwritten for a point outside the picture cannot
    // pass by chance.
    int x = -100, y = -100;
    EXPECT_EQ(MapWindowPoint(c.windowW, c.windowH, c.gameW, c.gameH, c.windowX, c.windowY, &x, &y), c.inside)
        << c.name;
    EXPECT_EQ(x, c.gameX) << c.name;
    EXPECT_EQ(y, c.gameY) << c.name;
  }
}

// The pointer put over a game pixel (the game moved its cursor) is over that pixel again (at 1x and
// above, where every game pixel has a window pixel of its own).
TEST(DisplayWindowMapping, AGamePointMapsToAWindowPointOverItsOwnPixel) {
  constexpr int kSizes[][2] = {{640, 480}, {1280, 960}, {1280, 1024}, {1366, 768}, {1000, 600}};
  for (const auto& size : kSizes) {
    // The points 607 and 447 catch rounding down at uneven scales: 607 * 1.6 = 971.2, and window
    // pixel 971 maps back to 971 / 1.6 = 606.9, which is game pixel 606. The mapping has to choose
    // a window pixel that lies inside the game pixel.
    for (const auto& [gameX, gameY] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{607, 447}, std::pair{639, 479}}) {
      int windowX = -1, windowY = -1, x = -1, y = -1;
      MapGamePoint(size[0], size[1], 640, 480, gameX, gameY, &windowX, &windowY);
      EXPECT_TRUE(MapWindowPoint(size[0], size[1], 640, 480, windowX, windowY, &x, &y));
      EXPECT_EQ(x, gameX) << size[0] << "x" << size[1];
      EXPECT_EQ(y, gameY) << size[0] << "x" << size[1];
    }
  }
}

TEST(DisplayWindowMapping, AWindowTooSmallShrinksThePictureKeepingItsShape) {
  const double scale = WindowScale(600, 400, 640, 480);
  // The ratios are 600 / 640 = 0.9375 and 400 / 480 = 0.833, and the smaller one wins. The picture
  // is then about 533 wide with some 33 columns free on each side, so column 2 is in the border.
  EXPECT_NEAR(scale, 400.0 / 480.0, 1e-9);
  int x = 0, y = 0;
  EXPECT_TRUE(MapWindowPoint(600, 400, 640, 480, 300, 200, &x, &y));
  EXPECT_NEAR(x, 320, 1);
  EXPECT_NEAR(y, 240, 1);
  EXPECT_FALSE(MapWindowPoint(600, 400, 640, 480, 2, 200, &x, &y)) << "the side borders";
}

// Outside test mode the device needs a display that shows something.
bool HaveDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

// The pump does real work at most once a millisecond, so the window needs wall time to present.
void PumpFor(std::chrono::milliseconds duration) {
  // The steady clock does not jump when the system time is changed, so the wait keeps its length.
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) pump::Run();
}

// The real device in a display mode, with its primary surface.
void OpenPrimary(int width, int height, int bits, IDirectDraw** device, IDirectDrawSurface** primary) {
  // An ASSERT that fails here leaves only this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well. Both pointers belong to the caller, who releases the
  // primary before the device.
  ASSERT_EQ(DirectDrawCreate(nullptr, device, nullptr), DD_OK);
  ASSERT_EQ((*device)->SetDisplayMode(width, height, bits), DD_OK);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  ASSERT_EQ((*device)->CreateSurface(&desc, primary, nullptr), DD_OK);
}

// The display's SDL window: the only one the process opens.
SDL_Window* GameWindow() {
  SDL_Window* window = nullptr;
  // SDL numbers its windows from 1 upwards and may have used up lower ids on windows already
  // closed, so a range is searched. The result is null if none of the ids up to 63 is open.
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  return window;
}

TEST(DisplayReal, NoDisplayMeansNoDevice) {
  if (HaveDisplay()) GTEST_SKIP() << "a display is present";
  IDirectDraw* device = nullptr;
  EXPECT_NE(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device, nullptr);
}

LRESULT QuietProc(HWND, uint32_t, WPARAM, LPARAM) { return 0; }

TEST(DisplayReal, TheWindowShowsThePrimaryScaledUnderTheGameWindowsCaption) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  WNDCLASSA windowClass;
  windowClass.lpfnWndProc = QuietProc;
  windowClass.lpszClassName = "CAPTIONTEST";
  RegisterClassA(windowClass);
  ASSERT_NE(CreateWindowExA(0, "CAPTIONTEST", "A caption - BETA", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr), nullptr);
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPrimary(640, 480, 24, &device, &primary));
  EXPECT_EQ(Fill(primary, nullptr, 0x2080FF), DD_OK);
  PumpFor(std::chrono::milliseconds(40));
  SDL_Window* window = GameWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "A caption - BETA");
  // As large as the desktop allows: a whole scale or the fitting fraction, as the full screen shows it.
  const double scale = DisplayScale();
  EXPECT_GE(scale, 1.0);
  int x = -1, y = -1;
  EXPECT_TRUE(DisplayWindowToGame(static_cast<int>(320.5 * scale), static_cast<int>(240.5 * scale), &x, &y));
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);

  // The system pointer hides over the window while the show count is below 0.
  ShowCursor(false);
  PumpFor(std::chrono::milliseconds(5));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  ShowCursor(true);
  PumpFor(std::chrono::milliseconds(5));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  primary->Release();
  device->Release();
}

TEST(DisplayReal, PresentsFollowChangesAtMostOnceARefresh) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPrimary(320, 240, 32, &device, &primary));
  // Lets the first present of the new primary happen before the count is taken, so that it is not
  // counted among the presents of the loop below.
  PumpFor(std::chrono::milliseconds(60));
  const int settled = DisplayPresentCount();
  EXPECT_GE(settled, 1) << "the new primary is shown";

  // A change on every pass for 200 ms: shown, but never more often than a 240 Hz display refreshes.
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t colour = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200); ++colour) {
    // The colour differs on every pass, so there is always something new to show and only the
    // refresh limit holds presents back.
    Fill(primary, nullptr, colour);
    pump::Run();
  }
  const int changed = DisplayPresentCount() - settled;
  EXPECT_GE(changed, 1);
  // A 240 Hz refresh lasts about 4.17 ms. Rounded down to 4 that gives 200 / 4 = 50 presents, plus
  // one for a present right at the start.
  EXPECT_LE(changed, 200 / 4 + 1);

  // A changed primary that is locked again is not shown half-written until it is unlocked.
  DDSURFACEDESC lock = SizedDesc();
  // Flushes what the loop left behind. The fill and the lock then follow with no pump between
  // them, so the change is still waiting when the surface is locked.
  PumpFor(std::chrono::milliseconds(40));
  Fill(primary, nullptr, 0x123456);
  ASSERT_EQ(primary->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
  const int beforeUnlock = DisplayPresentCount();
  PumpFor(std::chrono::milliseconds(40));
  EXPECT_EQ(DisplayPresentCount(), beforeUnlock);
  primary->Unlock(nullptr);
  PumpFor(std::chrono::milliseconds(40));
  // The fill made before the lock was held back and not lost: unlocking is enough to have it
  // shown, with no further drawing.
  EXPECT_GT(DisplayPresentCount(), beforeUnlock);
  primary->Release();
  device->Release();
}


// SDL's dummy video driver, let in as the benchmarks let it in, with the real device's window at
// 1000 x 731 unless told otherwise: a size that is no whole multiple of the game's 320 x 240 (scale 3,
// the picture at 20, 5); a width of 0 leaves the window at the size it opened at.
struct DummyWindow {
  std::string savedDriver;
  // Tells a variable that was unset from one that was set but empty, so the destructor can restore
  // either state exactly.
  bool hadDriver = false;
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* primary = nullptr;
  // Borrowed from the window and not destroyed here, so it must not be used once the device has
  // been released.
  SDL_Renderer* renderer = nullptr;
  int outW = 0, outH = 0;

  void Open(int bits, int windowW = 1000, int windowH = 731) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    hadDriver = before != nullptr;
    savedDriver = before ? before : "";
    testsupport::SetEnvironment("SDL_VIDEODRIVER", "dummy");
    // The pictures are read back after a present: only the software renderer keeps them there (the
    // only one beside the dummy driver on Linux; Windows would offer Direct3D).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    displaytest::AcceptInvisibleVideo(true);
    ASSERT_NO_FATAL_FAILURE(OpenPrimary(320, 240, bits, &device, &primary));
    SDL_Window* window = GameWindow();
    ASSERT_NE(window, nullptr);
    if (windowW > 0) SDL_SetWindowSize(window, windowW, windowH);
    PumpFor(std::chrono::milliseconds(40));
    renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (windowW == 0) return;
    ASSERT_EQ(outW, windowW);
    ASSERT_EQ(outH, windowH);
  }
  std::vector<uint32_t> Output() const {
    std::vector<uint32_t> pixels(static_cast<size_t>(outW) * outH);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), outW * 4), 0);
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }
  ~DummyWindow() {
    if (primary) primary->Release();
    if (device) device->Release();
    displaytest::AcceptInvisibleVideo(false);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (hadDriver) {
      testsupport::SetEnvironment("SDL_VIDEODRIVER", savedDriver.c_str());
    } else {
      testsupport::UnsetEnvironment("SDL_VIDEODRIVER");
    }
  }
};

// The dummy driver's desktop is 1024 x 768: the 320 x 240 game opens at three times its size, as the
// full screen shows it; a size the player left the window at comes back, and only a changed size
// counts as the player's.
TEST(DisplayDummyDriver, TheWindowOpensAtTheFittingSizeOrThePlayersOwn) {
  struct Case {
    const char* what;
    int chosenW, chosenH, openW, openH;
  };
  const Case cases[] = {{"none kept: what fits the desktop", 0, 0, 960, 720},
                        {"the player's own", 700, 500, 700, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayChooseWindowSize(c.chosenW, c.chosenH);
    DummyWindow screen;
    ASSERT_NO_FATAL_FAILURE(screen.Open(32, 0, 0));
    EXPECT_EQ(screen.outW, c.openW);
    EXPECT_EQ(screen.outH, c.openH);
    int w = 0, h = 0;
    EXPECT_FALSE(DisplayPlayersWindowSize(&w, &h)) << "the size it opened at is nobody's choice";
    SDL_SetWindowSize(GameWindow(), 800, 640);
    PumpFor(std::chrono::milliseconds(20));
    ASSERT_TRUE(DisplayPlayersWindowSize(&w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 640);
  }
  DisplayChooseWindowSize(0, 0);
}

// Every pixel around the picture is black, even where something else was drawn before.
TEST(DisplayDummyDriver, APresentWritesThePictureAndBlackBordersOverEveryOutputPixel) {
  DummyWindow screen;
  ASSERT_NO_FATAL_FAILURE(screen.Open(32));
  // Something that is not black everywhere, as another program or an earlier mode may leave it.
  SDL_SetRenderDrawColor(screen.renderer, 255, 255, 255, 255);
  // Paints the renderer's output directly, behind the display's back, so the borders are white
  // until a present blackens them. The fill that follows gives the display a change to present.
  SDL_RenderClear(screen.renderer);
  EXPECT_EQ(Fill(screen.primary, nullptr, 0x2080FF), DD_OK);
  PumpFor(std::chrono::milliseconds(40));

  const std::vector<uint32_t> pixels = screen.Output();
  for (int y = 0; y < screen.outH; ++y) {
    for (int x = 0; x < screen.outW; ++x) {
      // At scale 3 the picture is 960 x 720. The width leaves 20 columns on each side, and the 11
      // spare rows split into 5 above and 6 below.
      const bool inside = x >= 20 && x < 980 && y >= 5 && y < 725;
      ASSERT_EQ(pixels[static_cast<size_t>(y) * screen.outW + x], inside ? 0x2080FFu : 0u) << x << ", " << y;
    }
  }
}

// The software renderer keeps its picture, so a present after small changes sends only the part
// they cover: each change shows where it belongs, at the scale, and everything else stays. The
// picture goes to the texture already at its whole scale: twice has a path of its own.
TEST(DisplayDummyDriver, APresentAfterSmallChangesShowsThemAndKeepsTheRest) {
  struct Case {
    int windowW, windowH, scale, x, y;
  };
  // The second window holds a 640 x 480 picture at scale 2, leaving (660 - 640) / 2 = 10 columns
  // and (490 - 480) / 2 = 5 rows before it.
  for (const Case& c : {Case{1000, 731, 3, 20, 5}, Case{660, 490, 2, 10, 5}}) {
    for (int bits : {32, 24}) {
      DummyWindow screen;
      ASSERT_NO_FATAL_FAILURE(screen.Open(bits, c.windowW, c.windowH));
      EXPECT_EQ(Fill(screen.primary, nullptr, 0x2080FF), DD_OK);
      PumpFor(std::chrono::milliseconds(40));
      // Taken after the full fill has been shown, so that only the two small changes are left for
      // the next present.
      const int presents = DisplayPresentCount();
      // Two changes far apart before one present, the second at the picture's last pixel.
      RECT first{10, 20, 30, 25}, second{319, 239, 320, 240};
      EXPECT_EQ(Fill(screen.primary, &first, 0xFF0000), DD_OK);
      EXPECT_EQ(Fill(screen.primary, &second, 0x00FF00), DD_OK);
      PumpFor(std::chrono::milliseconds(40));
      // Both fills come before any pumping, so they have to share one present; a present for each
      // would make the count rise by 2.
      EXPECT_EQ(DisplayPresentCount(), presents + 1) << bits;

      const std::vector<uint32_t> pixels = screen.Output();
      for (int y = 0; y < screen.outH; ++y) {
        for (int x = 0; x < screen.outW; ++x) {
          uint32_t expected = 0;
          if (x >= c.x && x < c.x + 320 * c.scale && y >= c.y && y < c.y + 240 * c.scale) {
            // Takes the output pixel back to its game pixel. At scale 3 the output pixel 50, 65
            // gives (50 - 20) / 3 = 10 and (65 - 5) / 3 = 20, the first corner of the red
            // rectangle.
            const int gx = (x - c.x) / c.scale, gy = (y - c.y) / c.scale;
            expected = 0x2080FF;
            if (gx >= first.left && gx < first.right && gy >= first.top && gy < first.bottom) expected = 0xFF0000;
            // This one game pixel covers a whole block: at scale 3, columns 977 to 979 and rows
            // 722 to 724, right against the border. An update area rounded too small would cut it
            // off.
            if (gx == 319 && gy == 239) expected = 0x00FF00;
          }
          ASSERT_EQ(pixels[static_cast<size_t>(y) * screen.outW + x], expected)
              << c.scale << "x, " << bits << ": " << x << ", " << y;
        }
      }
    }
  }
}

// A paused present: the picture dimmed whole and the word from paused.bmp over its middle at the
// picture's scale (a white block inside a see-through surround here); without the file, only the dim.
TEST(DisplayDummyDriver, APausedPresentDimsThePictureUnderTheWordInItsMiddle) {
  for (bool withWord : {true, false}) {
    testsupport::ScratchDir folder(false);  // the game directory: the working one, outside an install
    if (withWord) {
      SDL_Surface* word = SDL_CreateRGBSurfaceWithFormat(0, 192, 48, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(word, nullptr);
      // Alpha 0 everywhere makes the surround see-through; the block drawn next is opaque white.
      // The file is saved before the window opens, so it is in place whenever a present looks for
      // it.
      SDL_FillRect(word, nullptr, 0);
      const SDL_Rect block{48, 12, 96, 24};
      SDL_FillRect(word, &block, 0xFFFFFFFFu);
      ASSERT_EQ(SDL_SaveBMP(word, "paused.bmp"), 0) << SDL_GetError();
      SDL_FreeSurface(word);
    }
    DummyWindow screen;
    ASSERT_NO_FATAL_FAILURE(screen.Open(32));
    EXPECT_EQ(Fill(screen.primary, nullptr, 0x2080FF), DD_OK);
    PumpFor(std::chrono::milliseconds(40));
    auto presentAs = [](bool paused) {
      const int before = DisplayPresentCount();
      while (DisplayPresentCount() == before) DisplayPresent(paused);
    };
    presentAs(true);
    const std::vector<uint32_t> paused = screen.Output();
    // The picture at scale 3 from (20, 5); the word 576 x 144 in its middle, its block 288 x 72 at
    // (356, 329).
    const uint32_t dimmed = paused[static_cast<size_t>(5) * screen.outW + 20];
    for (int shift : {0, 8, 16}) {
      const int channel = (0x2080FF >> shift) & 0xFF, seen = (dimmed >> shift) & 0xFF;
      // Dimming keeps 96 / 255 of each channel: 0xFF becomes 96, 0x80 becomes 48 and 0x20 becomes
      // 12. The tolerance of 1 allows for either way of rounding.
      EXPECT_NEAR(seen, channel * 96 / 255, 1) << "channel at bit " << shift;
    }
    for (int y = 0; y < screen.outH; ++y) {
      for (int x = 0; x < screen.outW; ++x) {
        uint32_t expected = 0;
        if (x >= 20 && x < 980 && y >= 5 && y < 725) expected = dimmed;
        // The word starts at 20 + (960 - 576) / 2 = 212 and 5 + (720 - 144) / 2 = 293. Its block
        // lies 48 and 12 pixels further in at scale 3, which gives 356 and 329, and it ends before
        // 644 and 401.
        if (withWord && x >= 356 && x < 644 && y >= 329 && y < 401) expected = 0xFFFFFF;
        ASSERT_EQ(paused[static_cast<size_t>(y) * screen.outW + x], expected)
            << (withWord ? "with" : "without") << " the word: " << x << ", " << y;
      }
    }
    presentAs(false);
    const std::vector<uint32_t> resumed = screen.Output();
    // The point 500, 365 is the middle of the picture and inside the word's block, so the word and
    // the dim must both be gone there, although nothing was drawn to the primary in between.
    EXPECT_EQ(resumed[static_cast<size_t>(365) * screen.outW + 500], 0x2080FFu) << "the word goes with the pause";
    EXPECT_EQ(resumed[static_cast<size_t>(5) * screen.outW + 20], 0x2080FFu);
  }
}

}  // namespace
