// The display stand-in: surface format and pitch, rectangle checks, plain, keyed, stretching and
// fill copies in both depths, locks, and the headless display's test switches.
#include "platform/ddraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display_test.h"
#include "platform/display_window.h"
#include "platform/pump.h"
#include "platform/test_mode.h"

namespace {

// Zeroes the whole record and then sets the size. The size matters because CreateSurface and Lock
// both refuse a description whose dwSize is 0, as later tests check.
DDSURFACEDESC SizedDesc() {
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof(DDSURFACEDESC);
  return desc;
}

// Helpers over a device in test mode; surfaces made here are released with the fixture.
class Display {
 public:
  // Opens the device in a 64 x 48 mode, since surfaces take their depth from the mode. A failed
  // create leaves device null, which the mode set and the destructor both test for. Make does not
  // test it, so it needs a device that opened. A testmode::Scope has to be alive before this runs
  // for the headless back end to be used.
  explicit Display(int bitsPerPixel) {
    EXPECT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
    if (device) {
      EXPECT_EQ(device->SetDisplayMode(64, 48, static_cast<uint32_t>(bitsPerPixel)), DD_OK);
    }
  }
  // Releases each surface in made once, then the device. A test that calls CreateSurface itself
  // either pushes the result into made or releases it by hand, not both.
  ~Display() {
    for (IDirectDrawSurface* s : made) s->Release();
    if (device) device->Release();
  }
  // Creates an off-screen surface that may be larger than the 64 x 48 mode. The request carries no
  // pixel format, so the depth is that of the mode in force at the time of the call.
  IDirectDrawSurface* Make(int width, int height) {
    DDSURFACEDESC desc = SizedDesc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(device->CreateSurface(&desc, &surface, nullptr), DD_OK);
    // A refused surface stays out of the list, so the destructor meets no null pointers.
    if (surface) made.push_back(surface);
    return surface;
  }
  IDirectDraw* device = nullptr;
  std::vector<IDirectDrawSurface*> made;
};

// Writes the pixel's 3 or 4 bytes (little-endian value) straight into the surface memory.
void Put(IDirectDrawSurface* s, int x, int y, uint32_t value) {
  // Rows are Pitch() bytes apart, not width times pixel size. At 24 bits the memcpy takes the low
  // three bytes of value and drops the fourth, and it copes with pixels that start at odd
  // addresses.
  std::memcpy(s->Memory() + y * s->Pitch() + x * s->BytesPerPixel(), &value, static_cast<size_t>(s->BytesPerPixel()));
}

// Every pixel a distinct value that is never zero, with the fourth byte set in 32-bit mode.
void Pattern(IDirectDrawSurface* s, uint32_t seed = 1) {
  for (int y = 0; y < s->Height(); ++y) {
    for (int x = 0; x < s->Width(); ++x) {
      // Column and row sit in separate bits, so values stay distinct while x + 1 fits in 8 bits
      // and y + 1 in 12. With seed 1, pixel (0, 0) is 0x5A100101, stored as 0x100101 at 24 bits.
      // The seed lands above the row bits, so images made with different seeds differ at each
      // position.
      const uint32_t v = (seed << 20) ^ static_cast<uint32_t>((y + 1) << 8 | (x + 1)) ^ 0x5A000000u;
      Put(s, x, y, v);
    }
  }
}

// Every byte of the surface's memory, padding included.
std::vector<uint8_t> Bytes(const IDirectDrawSurface* s) {
  // The two pointers select the vector's range constructor, giving a copy of Pitch() times
  // Height() bytes. Tests compare such snapshots to catch stray writes that PixelAt could not see,
  // such as ones in the padding.
  return {s->Memory(), s->Memory() + static_cast<size_t>(s->Pitch()) * static_cast<size_t>(s->Height())};
}

// The bits that a pixel value can occupy at the surface's depth.
uint32_t Mask(const IDirectDrawSurface* s) { return s->BytesPerPixel() == 4 ? 0xFFFFFFFFu : 0xFFFFFFu; }

// A fill has no source, so both source arguments are null. A null rect means the whole surface.
// The result is handed back unchecked because some tests expect a refusal.
HRESULT Fill(IDirectDrawSurface* s, RECT* rect, uint32_t colour) {
  DDBLTFX fx{};
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = colour;
  return s->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Low and high ends of the key range are equal, so the key is a single value. It belongs to the
// source surface of a later keyed copy, not to the destination.
HRESULT SetKey(IDirectDrawSurface* s, uint32_t key) {
  DDCOLORKEY colourKey{key, key};
  return s->SetColorKey(DDCKEY_SRCBLT, &colourKey);
}

class DepthTest : public testing::TestWithParam<int> {
 protected:
  // Must stay declared before display: members are built in order and destroyed in reverse, so
  // test mode is on before the device is created and still on while the surfaces are released.
  testmode::Scope scope;
  Display display{GetParam()};
  // Bytes per pixel: 24 / 8 = 3 or 32 / 8 = 4.
  int Bpp() const { return GetParam() / 8; }
};

INSTANTIATE_TEST_SUITE_P(Depths, DepthTest, testing::Values(24, 32),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

TEST_P(DepthTest, SurfacesHaveTheDisplayFormatZeroMemoryAndAWidePitch) {
  // The widths include rows that fill 64-byte blocks exactly, such as 16 pixels at 32 bits (64
  // bytes) and 64 pixels at 24 bits (192 bytes), and one just short of a block, 21 pixels at 24
  // bits (63 bytes).
  for (int width : {1, 16, 21, 64, 127, 640}) {
    IDirectDrawSurface* s = display.Make(width, 3);
    ASSERT_NE(s, nullptr);
    DDSURFACEDESC desc = SizedDesc();
    ASSERT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, static_cast<uint32_t>(width));
    EXPECT_EQ(desc.dwHeight, 3u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<uint32_t>(GetParam()));
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x00FF00u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, 0x0000FFu);
    // Strictly greater: even a row whose bytes are an exact multiple of 64 must be followed by
    // padding.
    EXPECT_GT(desc.lPitch, width * Bpp()) << "width " << width;
    EXPECT_EQ(desc.lPitch % 64, 0) << "width " << width;
    for (uint8_t byte : Bytes(s)) ASSERT_EQ(byte, 0) << "width " << width;
  }
}

// The expected pitch is (width * bytes per pixel / 64 + 1) * 64 in whole numbers. At 32 bits, 15
// pixels are 60 bytes and give 64, while 16 pixels are 64 bytes and give 128. At 24 bits, 640
// pixels are 1920 bytes and give 1984.
TEST(DisplayPitch, RoundsUpTo64BytesAndAddsARowWhenExact) {
  struct Case {
    int bits, width, pitch;
  } cases[] = {{32, 1, 64}, {32, 15, 64}, {32, 16, 128}, {32, 17, 128}, {32, 640, 2624},
               {24, 1, 64}, {24, 21, 64},  {24, 64, 256},  {24, 640, 1984}, {24, 127, 384}};
  for (const Case& c : cases) {
    // Each case gets its own scope and device because the depth changes from case to case.
    testmode::Scope scope;
    Display display(c.bits);
    IDirectDrawSurface* s = display.Make(c.width, 2);
    ASSERT_NE(s, nullptr);
    DDSURFACEDESC desc = SizedDesc();
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.lPitch, c.pitch) << c.bits << " bits, width " << c.width;
    // A lock of the whole surface hands out the start of the same memory that Memory() returns,
    // not a copy.
    EXPECT_EQ(desc.lpSurface, s->Memory());
    s->Unlock(nullptr);
  }
}

// Rectangles that reach outside, or are empty or inverted, on a 10 x 8 surface.
struct BadRect {
  const char* name;
  RECT rect;
};
// Right and bottom are exclusive, so on this surface 10 and 8 are the largest allowed values and
// 11 and 9 reach one pixel too far. Each of the first four entries breaks one edge.
const BadRect kBadRects[] = {
    {"left -1", {-1, 0, 4, 4}},      {"top -1", {0, -1, 4, 4}},     {"right +1", {6, 0, 11, 4}},
    {"bottom +1", {0, 4, 4, 9}},     {"empty width", {3, 3, 3, 5}}, {"empty height", {3, 3, 5, 3}},
    {"inverted x", {5, 1, 2, 4}},    {"inverted y", {1, 5, 4, 2}},  {"all outside", {20, 20, 24, 24}},
};

TEST_P(DepthTest, RectanglesOutsideEmptyOrInvertedAreRefusedAndNothingIsDrawn) {
  IDirectDrawSurface* src = display.Make(10, 8);
  IDirectDrawSurface* dst = display.Make(10, 8);
  Pattern(src);
  // A keyed copy without a key fails with DDERR_INVALIDPARAMS, which would hide the rectangle
  // check. Key 0 matches no Pattern pixel, so a copy that slipped through would also leave marks.
  ASSERT_EQ(SetKey(src, 0), DD_OK);
  const std::vector<uint8_t> before = Bytes(dst);
  for (const BadRect& bad : kBadRects) {
    // Blt takes a non-const pointer, so the constant table entry is copied first.
    RECT r = bad.rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The valid partner has the bad rectangle's size where that is positive, leaving the bad
    // rectangle as the one reason to refuse. For "left -1" it is 5 x 4. For "inverted x" the width
    // is 2 - 5 = -3, so it becomes 1 x 3.
    RECT inside{0, 0, w > 0 ? w : 1, h > 0 ? h : 1};
    EXPECT_EQ(dst->Blt(&r, src, &inside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT) << "destination " << bad.name;
    EXPECT_EQ(dst->Blt(&r, src, &inside, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_INVALIDRECT)
        << "keyed destination " << bad.name;
    EXPECT_EQ(dst->Blt(&inside, src, &r, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT) << "source " << bad.name;
    EXPECT_EQ(Fill(dst, &r, 0x123456), DDERR_INVALIDRECT) << "fill " << bad.name;
    EXPECT_EQ(dst->BltFast(0, 0, src, &r, DDBLTFAST_WAIT), DDERR_INVALIDRECT) << "fast source " << bad.name;
  }
  // Compares all memory after all the refused calls, so a partial draw before an error return
  // would show up here.
  EXPECT_EQ(Bytes(dst), before);
}

TEST_P(DepthTest, RectanglesAreCheckedAgainstTheirOwnSurfaces) {
  IDirectDrawSurface* big = display.Make(20, 20);
  IDirectDrawSurface* small = display.Make(5, 5);
  // Lies inside the 20 x 20 surface but outside the 5 x 5 one, so the first two calls fail only if
  // each rectangle is tested against the surface it belongs to.
  RECT large{10, 10, 20, 20};
  RECT fits{0, 0, 5, 5};
  EXPECT_EQ(small->Blt(&large, big, &large, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(big->Blt(&large, small, &large, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(big->Blt(&large, small, &fits, DDBLT_WAIT, nullptr), DD_OK);  // 5x5 stretched to 10x10
  // Null rectangles stand for each surface's full area, so unequal sizes turn this into a shrink
  // from 20 x 20 to 5 x 5 rather than an error.
  EXPECT_EQ(small->Blt(nullptr, big, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

// The 4 x 4 source fits at (6, 4) exactly, since 6 + 4 = 10 and 4 + 4 = 8. One step right or down
// is refused. The two huge values guard the arithmetic: 0xFFFFFFFF + 4 wraps to 3 in 32 bits and
// would look like a valid right edge.
TEST_P(DepthTest, BltFastRefusesAPositionThatPutsTheCopyOutside) {
  IDirectDrawSurface* src = display.Make(4, 4);
  IDirectDrawSurface* dst = display.Make(10, 8);
  const struct {
    uint32_t x, y;
    HRESULT result;
  } cases[] = {{6, 4, DD_OK}, {7, 4, DDERR_INVALIDRECT}, {6, 5, DDERR_INVALIDRECT},
               {0xFFFFFFFFu, 0, DDERR_INVALIDRECT}, {0, 0x80000000u, DDERR_INVALIDRECT}};
  for (const auto& c : cases) {
    EXPECT_EQ(dst->BltFast(c.x, c.y, src, nullptr, DDBLTFAST_WAIT), c.result) << c.x << ", " << c.y;
  }
}

TEST_P(DepthTest, PlainCopyMovesTheRectangleExactlyAndNothingElse) {
  IDirectDrawSurface* src = display.Make(12, 9);
  IDirectDrawSurface* dst = display.Make(15, 11);
  Pattern(src);
  // Starts as the destination's current bytes and gets just the copied runs patched in, so the
  // final comparison covers the bytes that must stay as well as those that must change.
  std::vector<uint8_t> expected = Bytes(dst);
  // Both rectangles are 7 x 6, so no scaling takes place.
  RECT from{2, 1, 9, 7};
  RECT to{8, 5, 15, 11};  // touching the right and bottom edges
  ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 6; ++y) {
    // Each row is a run of 7 pixels. Source and destination have different widths, so each side
    // uses its own Pitch(). At 24 bits the run is 21 bytes, from offset 6 in the source row to
    // offset 24 in the destination row.
    std::memcpy(expected.data() + (5 + y) * dst->Pitch() + 8 * Bpp(), src->Memory() + (1 + y) * src->Pitch() + 2 * Bpp(),
                static_cast<size_t>(7 * Bpp()));
  }
  EXPECT_EQ(Bytes(dst), expected) << "only the rectangle's bytes change, the pitch padding stays";
}

TEST_P(DepthTest, TwoNullRectanglesCopyTheWholeSurface) {
  IDirectDrawSurface* src = display.Make(13, 7);
  IDirectDrawSurface* dst = display.Make(13, 7);
  Pattern(src);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // The destination began as zeros and Pattern writes no zero pixel, so a pixel that was not
  // copied fails here.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) ASSERT_EQ(dst->PixelAt(x, y), src->PixelAt(x, y)) << x << ", " << y;
  }
}

// The areas share columns 2 to 5 and rows 3 to 5. A copy running straight from top to bottom would
// write source row 0 over row 3 before row 3 had been read. Both the plain and the keyed copy must
// avoid that.
TEST_P(DepthTest, OverlappingCopyWithinOneSurfaceKeepsTheSource) {
  for (bool keyed : {false, true}) {
    IDirectDrawSurface* s = display.Make(10, 10);
    Pattern(s);
    // Taken beforehand because the surface is its own destination and the copy overwrites part of
    // the source.
    std::vector<uint32_t> original;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) original.push_back(s->PixelAt(x, y));
    ASSERT_EQ(SetKey(s, 0xFFFFFFFF), DD_OK);  // no pixel matches
    RECT from{0, 0, 6, 6};
    RECT to{2, 3, 8, 9};
    ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
    for (int y = 0; y < 6; ++y) {
      // The saved pixels have a stride of 10, the surface's width: destination (7, 8) comes from
      // source (5, 5), which is original[55].
      for (int x = 0; x < 6; ++x) ASSERT_EQ(s->PixelAt(2 + x, 3 + y), original[y * 10 + x]) << "keyed " << keyed;
    }
  }
}

TEST_P(DepthTest, KeyedCopyLeavesOutPixelsEqualToTheKey) {
  IDirectDrawSurface* src = display.Make(6, 4);
  IDirectDrawSurface* dst = display.Make(6, 4);
  Pattern(src);
  // Another seed than the source's, so a skipped pixel and a copied one can be told apart.
  Pattern(dst, 7);
  const uint32_t key = src->PixelAt(0, 0);
  // With (0, 0) this makes three key pixels, placed at the first pixel, inside the image and at
  // the last pixel, so both ends of the copy loops are tested.
  Put(src, 3, 2, key);
  Put(src, 5, 3, key);
  ASSERT_EQ(SetKey(src, key), DD_OK);
  std::vector<uint32_t> before;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) before.push_back(dst->PixelAt(x, y));
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool isKey = (x == 0 && y == 0) || (x == 3 && y == 2) || (x == 5 && y == 3);
      // A key pixel must leave the old destination value in place, not zero or the key colour.
      EXPECT_EQ(dst->PixelAt(x, y), isKey ? before[y * 6 + x] : src->PixelAt(x, y)) << x << ", " << y;
    }
  }
}

TEST_P(DepthTest, BlackKeyLeavesOutEveryBlackPixel) {
  IDirectDrawSurface* src = display.Make(5, 5);
  IDirectDrawSurface* dst = display.Make(5, 5);
  Pattern(dst, 3);
  Put(src, 2, 2, 0x00FFFFFF);  // one white pixel in a black image
  // Surfaces start zeroed and one pixel was written, so (0, 0) reads as 0 and the key is black.
  ASSERT_EQ(SetKey(src, src->PixelAt(0, 0)), DD_OK);
  const std::vector<uint8_t> before = Bytes(dst);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(2, 2), 0x00FFFFFFu);
  std::vector<uint8_t> expected = before;
  // One pixel is patched into the snapshot. The byte comparison then shows that the 24 black
  // pixels and the padding left the destination alone.
  std::memcpy(expected.data() + 2 * dst->Pitch() + 2 * Bpp(), src->Memory() + 2 * src->Pitch() + 2 * Bpp(),
              static_cast<size_t>(Bpp()));
  EXPECT_EQ(Bytes(dst), expected);
}

TEST(DisplayKey, ThirtyTwoBitKeysCompareTheFourthByte) {
  testmode::Scope scope;
  Display display(32);
  IDirectDrawSurface* src = display.Make(2, 1);
  IDirectDrawSurface* dst = display.Make(2, 1);
  Put(src, 0, 0, 0x00112233);
  Put(src, 1, 0, 0x01112233);  // same colour, another fourth byte
  Put(dst, 0, 0, 0x00ABCDEF);
  Put(dst, 1, 0, 0x00ABCDEF);
  ASSERT_EQ(SetKey(src, 0x00112233), DD_OK);
  // BltFast has its own flag for keyed copies, separate from the DDBLT_KEYSRC that Blt takes.
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(dst->PixelAt(0, 0), 0x00ABCDEFu);
  // The low three bytes equal the key's, but 0x01 differs from 0x00 on top, so the pixel is copied
  // with its fourth byte intact.
  EXPECT_EQ(dst->PixelAt(1, 0), 0x01112233u);
}

TEST(DisplayKey, TwentyFourBitKeysCompareThreeBytesOnly) {
  testmode::Scope scope;
  Display display(24);
  IDirectDrawSurface* src = display.Make(3, 1);
  IDirectDrawSurface* dst = display.Make(3, 1);
  Put(src, 0, 0, 0x112233);
  // In memory the first two pixels are 33 22 11 and 11 22 33, so a 4-byte read at the first one
  // gives 0x11112233.
  Put(src, 1, 0, 0x332211);  // its first byte follows the key pixel in memory
  // Differs from the key colour in the lowest byte alone, so it must be copied.
  Put(src, 2, 0, 0x112234);
  for (int x = 0; x < 3; ++x) Put(dst, x, 0, 0xABCDEF);
  uint32_t key32;
  std::memcpy(&key32, src->Memory(), 4);  // a 32-bit read at the key pixel takes the next byte along
  ASSERT_NE(key32 & 0xFF000000u, 0u);
  // The key carries 0x11 in its top byte, which no 24-bit pixel can match. The copy has to drop
  // that byte before it compares.
  ASSERT_EQ(SetKey(src, key32), DD_OK);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(0, 0), 0xABCDEFu) << "the key pixel itself is left out";
  EXPECT_EQ(dst->PixelAt(1, 0), 0x332211u);
  EXPECT_EQ(dst->PixelAt(2, 0), 0x112234u);
  // Three 3-byte pixels fill bytes 0 to 8, so byte 9 is the first byte of padding.
  EXPECT_EQ(dst->Memory()[9], 0) << "no byte written past the row";
}

TEST_P(DepthTest, KeyedCopiesNeedAKeyAndPlainCopiesIgnoreIt) {
  IDirectDrawSurface* src = display.Make(4, 4);
  IDirectDrawSurface* dst = display.Make(4, 4);
  Pattern(src);
  // Asking for a keyed copy before a key is set is an error and does not fall back to a plain
  // copy. BltFast follows the same rule.
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_INVALIDPARAMS);
  ASSERT_EQ(SetKey(src, src->PixelAt(1, 1)), DD_OK);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(1, 1), src->PixelAt(1, 1)) << "the key stays on the surface but plain copies skip nothing";
  // A null key removes the one that was set, so the keyed copy after it is refused again.
  EXPECT_EQ(src->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

TEST_P(DepthTest, FillWritesTheColoursBytesInTheRectangleOnly) {
  IDirectDrawSurface* s = display.Make(9, 6);
  Pattern(s);
  std::vector<uint8_t> expected = Bytes(s);
  RECT r{1, 2, 9, 5};
  // The fill value is stored as raw low bytes: D4 C3 B2 at 24 bits and D4 C3 B2 A1 at 32 bits, so
  // at 32 bits the fourth byte is kept rather than cleared. The rectangle touches the right edge,
  // where an overrun would enter the padding.
  ASSERT_EQ(Fill(s, &r, 0xA1B2C3D4), DD_OK);
  for (int y = 2; y < 5; ++y) {
    for (int x = 1; x < 9; ++x) {
      const uint32_t colour = 0xA1B2C3D4;
      std::memcpy(expected.data() + y * s->Pitch() + x * Bpp(), &colour, static_cast<size_t>(Bpp()));
    }
  }
  EXPECT_EQ(Bytes(s), expected);
  ASSERT_EQ(Fill(s, nullptr, 0), DD_OK);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(s->PixelAt(x, y), 0u);
}

TEST_P(DepthTest, FillNeedsItsEffectRecord) {
  IDirectDrawSurface* s = display.Make(4, 4);
  // Its dwSize stays 0, and a fill refuses that just as it refuses a missing record.
  DDBLTFX unsized{};
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &unsized), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS) << "a copy needs a source";
}

TEST_P(DepthTest, StretchDoublesEveryPixel) {
  IDirectDrawSurface* src = display.Make(5, 4);
  IDirectDrawSurface* dst = display.Make(12, 10);
  Pattern(src);
  // The target is 10 x 8, twice the source each way, with a border of one pixel that must remain
  // zero.
  RECT to{1, 1, 11, 9};
  ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 1 && x < 11 && y >= 1 && y < 9;
      // The division by 2 maps pairs of destination pixels to one source pixel: (4, 3) reads (3 /
      // 2, 2 / 2) = (1, 1).
      const uint32_t expected = inside ? src->PixelAt((x - 1) / 2, (y - 1) / 2) : 0;
      ASSERT_EQ(dst->PixelAt(x, y), expected) << x << ", " << y;
    }
  }
}

// Odd factors: every destination pixel takes the source pixel under its centre.
struct StretchCase {
  int srcW, srcH, dstW, dstH;
};
// Runs once for each pairing of a depth with a size, which is 2 x 5 = 10 tests.
class StretchTest : public testing::TestWithParam<std::tuple<int, StretchCase>> {};

TEST_P(StretchTest, EachDestinationPixelTakesTheSourcePixelUnderItsCentre) {
  const auto [bits, c] = GetParam();
  testmode::Scope scope;
  Display display(bits);
  IDirectDrawSurface* src = display.Make(c.srcW, c.srcH);
  // The two extra columns and rows leave a one-pixel frame around the target, where a stretch that
  // writes too far is seen.
  IDirectDrawSurface* dst = display.Make(c.dstW + 2, c.dstH + 2);
  Pattern(src);
  RECT to{1, 1, 1 + c.dstW, 1 + c.dstH};
  ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < c.dstH + 2; ++y) {
    for (int x = 0; x < c.dstW + 2; ++x) {
      const bool inside = x >= 1 && x <= c.dstW && y >= 1 && y <= c.dstH;
      // The centre of pixel i is i + 1/2. Doubling both sides keeps this in whole numbers: (2i +
      // 1) * srcW / (2 * dstW). From 3 to 7 columns the sources are 0, 0, 1, 1, 1, 2, 2; from 7 to
      // 3 they are 1, 3, 5. Values computed for the frame are not used.
      const int sx = ((2 * (x - 1) + 1) * c.srcW) / (2 * c.dstW);
      const int sy = ((2 * (y - 1) + 1) * c.srcH) / (2 * c.dstH);
      ASSERT_EQ(dst->PixelAt(x, y), inside ? src->PixelAt(sx, sy) : 0u) << x << ", " << y;
    }
  }
  // Every source column and row reaches the destination when it grows.
  if (c.dstW >= c.srcW && c.dstH >= c.srcH) {
    // For 3 to 7 columns the last index is 13 * 3 / 14 = 2, the last source column. When shrinking
    // this need not hold: 7 to 3 ends at column 5, not 6.
    EXPECT_EQ(dst->PixelAt(c.dstW, c.dstH), src->PixelAt(c.srcW - 1, c.srcH - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchTest,
                         testing::Combine(testing::Values(24, 32),
                                          testing::Values(StretchCase{3, 2, 7, 5}, StretchCase{128, 120, 640, 200},
                                                          StretchCase{7, 5, 3, 2}, StretchCase{1, 1, 9, 4},
                                                          StretchCase{10, 3, 10, 8})));

// Each source pixel covers a 2 x 2 block. The top left block matches the key and must keep the
// destination's pixels, while the bottom right block receives source pixel (1, 1).
TEST_P(DepthTest, KeyedStretchLeavesOutKeyPixels) {
  IDirectDrawSurface* src = display.Make(2, 2);
  IDirectDrawSurface* dst = display.Make(4, 4);
  Pattern(src);
  Pattern(dst, 9);
  const uint32_t kept = dst->PixelAt(0, 0);
  ASSERT_EQ(SetKey(src, src->PixelAt(0, 0)), DD_OK);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(0, 0), kept);
  EXPECT_NE(dst->PixelAt(1, 1), src->PixelAt(0, 0));
  EXPECT_EQ(dst->PixelAt(3, 3), src->PixelAt(1, 1));
}

TEST_P(DepthTest, LockedSurfacesTakeNoPartInCopies) {
  IDirectDrawSurface* src = display.Make(4, 4);
  IDirectDrawSurface* dst = display.Make(4, 4);
  // Lets the keyed copy below get past the missing-key check, so that the lock is what refuses it.
  ASSERT_EQ(SetKey(src, 0), DD_OK);
  // The first round locks the source and the second the destination, because a lock on either side
  // must block the copy.
  for (IDirectDrawSurface* locked : {src, dst}) {
    DDSURFACEDESC desc = SizedDesc();
    ASSERT_EQ(locked->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(locked->IsLocked());
    DDSURFACEDESC again = SizedDesc();
    // Locks do not nest: a second one is refused, and the first stays in force.
    EXPECT_EQ(locked->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    // Unlock accepts the address that Lock gave out or, as in other tests, null. One call ends the
    // lock, so the next reports that nothing is locked.
    EXPECT_EQ(locked->Unlock(desc.lpSurface), DD_OK);
    EXPECT_EQ(locked->Unlock(nullptr), DDERR_NOTLOCKED);
  }
  DDSURFACEDESC desc = SizedDesc();
  ASSERT_EQ(dst->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Fill(dst, nullptr, 1), DDERR_SURFACEBUSY);
  dst->Unlock(nullptr);
  // Shows that the refusals left no lasting state: once unlocked, the same copy works.
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_P(DepthTest, LockTakesTheWholeSurfaceWithASizedDescription) {
  IDirectDrawSurface* s = display.Make(4, 4);
  // Lies within the surface, so the refusal below comes from locking a part and not from a bad
  // rectangle.
  RECT part{0, 0, 2, 2};
  DDSURFACEDESC desc = SizedDesc();
  EXPECT_EQ(s->Lock(&part, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  DDSURFACEDESC unsized{};
  EXPECT_EQ(s->Lock(nullptr, &unsized, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  // None of the three refused calls may leave the surface marked as locked, or the valid lock that
  // follows would report it busy.
  EXPECT_FALSE(s->IsLocked());
  ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<uint32_t>(GetParam()));
  EXPECT_EQ(desc.dwWidth, 4u);
  s->Unlock(nullptr);
}

TEST_P(DepthTest, CopiesBetweenDepthsAreRefused) {
  IDirectDrawSurface* here = display.Make(4, 4);
  // A mode change affects surfaces created afterwards. The existing one keeps its memory and
  // depth, which is how one device comes to hold both depths here.
  ASSERT_EQ(display.device->SetDisplayMode(64, 48, GetParam() == 32 ? 24 : 32), DD_OK);
  IDirectDrawSurface* other = display.Make(4, 4);
  EXPECT_NE(other->BytesPerPixel(), here->BytesPerPixel());
  EXPECT_EQ(here->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(other->BltFast(0, 0, here, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDPARAMS);
}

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
  // The request gives no width or height: a primary takes its size from the mode, so without a
  // mode there is nothing to build.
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
  // Refused while the first primary is alive. The test helpers track that one object, and its last
  // Release clears the pointer they return.
  EXPECT_NE(device->CreateSurface(&desc, &second, nullptr), DD_OK);
  primary->Release();
  EXPECT_EQ(displaytest::Primary(), nullptr);
  device->Release();
  EXPECT_EQ(displaytest::Device(), nullptr);
}

TEST(DisplayDevice, RefusesBadDepthsSizesAndDescriptions) {
  testmode::Scope scope;
  Display display(32);
  // The depths next to the supported ones, 31 and 33, are included so that rounding to a near
  // depth would be caught.
  for (uint32_t bits : {0u, 8u, 15u, 16u, 31u, 33u, 64u}) {
    EXPECT_EQ(display.device->SetDisplayMode(640, 480, bits), DDERR_UNSUPPORTEDMODE) << bits;
  }
  struct Case {
    const char* name;
    // Each row of the table has one thing wrong with it. The huge sizes do not fit a signed 32-bit
    // integer, and the pixel count of 2 to the power 62 would overflow a 32-bit product.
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
    // Starts as a non-null pointer that is not a surface, so the check below proves that a failed
    // creation writes null. It is not dereferenced.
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
  // Hands the surface over to the fixture, which releases it with the others.
  display.made.push_back(video);
  DDSURFACEDESC read = SizedDesc();
  ASSERT_EQ(video->GetSurfaceDesc(&read), DD_OK);
  EXPECT_EQ(read.ddpfPixelFormat.dwRGBBitCount, 24u);
  EXPECT_EQ(read.ddsCaps.dwCaps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE), DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE);
  IDirectDrawSurface* screen = display.Make(640, 480);
  // The full 127 x 95 image is stretched to 640 x 200 here. The BltFast after it keeps the size
  // and ends at (383, 287), inside the screen surface.
  RECT band{0, 140, 640, 340};
  EXPECT_EQ(screen->Blt(&band, video, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(screen->BltFast(256, 192, video, nullptr, DDBLTFAST_WAIT), DD_OK);
}

TEST(DisplayDevice, SurfacesOutliveAReleasedDevice) {
  testmode::Scope scope;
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
  // Drops the device first on purpose: the surfaces must keep their memory and still copy between
  // each other without it.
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
  // One step past each of the four edges. Pattern leaves no zero inside, so a zero here means the
  // bounds check answered and not a pixel.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) EXPECT_EQ(s->PixelAt(x, y), 0u) << x << ", " << y;
  // At 24 bits this looks at the top byte alone, which PixelAt must return as zero.
  EXPECT_EQ(s->PixelAt(2, 2) & ~Mask(s), 0u);
}

// The test switches.
class DisplaySwitches : public testing::Test {
 protected:
  // The fixture holds no Display, so a test can set its switches before DirectDrawCreate or the
  // first mode set runs.
  testmode::Scope scope;
};

TEST_F(DisplaySwitches, RefusingThirtyTwoBitsLeavesTwentyFour) {
  displaytest::Refuse32Bits();
  // Opened at 24 bits because the constructor expects its mode set to succeed.
  Display display(24);
  EXPECT_EQ(display.device->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(display.device->SetDisplayMode(640, 480, 24), DD_OK);
  EXPECT_EQ(display.Make(4, 4)->BytesPerPixel(), 3);
}

TEST_F(DisplaySwitches, RefusingAllDepthsFailsEveryModeSet) {
  displaytest::RefuseAllDepths();
  // Made by hand, since Display would record a failure when its own mode set is refused.
  IDirectDraw* device = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(device->SetDisplayMode(640, 480, 24), DDERR_UNSUPPORTEDMODE);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  // With each mode refused there is no size or depth for a primary, so this fails too.
  EXPECT_NE(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
  device->Release();
}

TEST_F(DisplaySwitches, TheNthSurfaceCreationFailsAndOnlyThatOne) {
  // Display creates no surface itself, so the count starts with the loop: 1 and 2 succeed, 3
  // fails, 4 and 5 succeed.
  displaytest::FailSurfaceCreation(3);
  Display display(32);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 4;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  for (int n = 1; n <= 5; ++n) {
    // Calls CreateSurface directly because Make treats a refusal as a test failure.
    IDirectDrawSurface* s = nullptr;
    const HRESULT result = display.device->CreateSurface(&desc, &s, nullptr);
    EXPECT_EQ(result == DD_OK, n != 3) << "creation " << n;
    EXPECT_EQ(s != nullptr, n != 3) << "creation " << n;
    if (s) display.made.push_back(s);
  }
  // The refused creation is counted as well.
  EXPECT_EQ(displaytest::SurfaceCreations(), 5);
}

TEST_F(DisplaySwitches, ReportedDepthIsWhatThePrimaryAndItsSurfacesHave) {
  for (auto [set, reported] : {std::pair{24, 32}, {32, 24}}) {
    // Clears the depth reported in the previous round. The Display of that round is already gone,
    // as it lives inside the loop body.
    testmode::Install();
    displaytest::ReportDepth(reported);
    Display display(set);
    DDSURFACEDESC desc = SizedDesc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(display.device->CreateSurface(&desc, &primary, nullptr), DD_OK);
    // Released at the end of the round, which frees the place for the next round's primary.
    display.made.push_back(primary);
    DDSURFACEDESC read = SizedDesc();
    ASSERT_EQ(primary->GetSurfaceDesc(&read), DD_OK);
    EXPECT_EQ(read.ddpfPixelFormat.dwRGBBitCount, static_cast<uint32_t>(reported)) << "mode set at " << set;
    // Off-screen surfaces follow the reported depth as well: a mode set at 24 but reported as 32
    // gives 4 bytes per pixel.
    EXPECT_EQ(display.Make(4, 4)->BytesPerPixel(), reported / 8) << "mode set at " << set;
  }
}

TEST_F(DisplaySwitches, DirectDrawCreateCanBeMadeToFail) {
  displaytest::FailDirectDrawCreate();
  // A non-null start value shows that a failed create resets the pointer. It is compared, not
  // followed.
  IDirectDraw* device = reinterpret_cast<IDirectDraw*>(this);
  EXPECT_NE(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device, nullptr);
}

TEST_F(DisplaySwitches, TheNextLockOfOneSurfaceFailsOnce) {
  Display display(32);
  IDirectDrawSurface* a = display.Make(4, 4);
  IDirectDrawSurface* b = display.Make(4, 4);
  // The failure is tied to this surface and waits for it: locking b in between succeeds and does
  // not use it up.
  displaytest::FailNextLock(a);
  DDSURFACEDESC desc = SizedDesc();
  ASSERT_EQ(b->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  b->Unlock(nullptr);
  EXPECT_NE(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // The forced failure must leave no lock behind, or the retry would be refused as busy.
  EXPECT_FALSE(a->IsLocked());
  EXPECT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  a->Unlock(nullptr);
}

TEST_F(DisplaySwitches, EverySwitchClearsWhenTheBackEndIsInstalledAgain) {
  displaytest::RefuseAllDepths();
  displaytest::FailDirectDrawCreate();
  displaytest::FailSurfaceCreation(1);
  displaytest::ReportDepth(24);
  // Four switches are armed above, and each would spoil a step below: the create, the mode set,
  // the first surface or its depth.
  testmode::Install();
  EXPECT_EQ(displaytest::SurfaceCreations(), 0);
  Display display(32);
  ASSERT_NE(display.device, nullptr);
  IDirectDrawSurface* s = display.Make(4, 4);
  ASSERT_NE(s, nullptr);
  // Four bytes show that the reported depth of 24 is gone.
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
  // A point outside gives false but still fills in the nearest pixel: (64, 50) becomes (63, 47),
  // the last column and row.
  EXPECT_FALSE(DisplayWindowToGame(64, 50, &x, &y));
  EXPECT_EQ(x, 63);
  EXPECT_EQ(y, 47);
  EXPECT_FALSE(DisplayWindowToGame(-3, 5, &x, &y));
  EXPECT_EQ(x, 0);
}

// A window of one size showing a game of another: whole scales, centred, borders outside the game.
TEST(DisplayWindowMapping, PointsMapThroughTheScaleAndTheBorders) {
  struct Case {
    const char* name;
    int windowW, windowH, gameW, gameH;
    // The largest whole factor that fits both ways: for 1920 x 1080, 1920 / 640 = 3 but 1080 / 480
    // is 2.25, so the scale is 2. With no window it is 1.
    double scale;
    // The game is centred, so each border is half the space left over: (1920 - 1280) / 2 = 320 and
    // (1080 - 960) / 2 = 60. Window x 352 at scale 3 with a border of 320 gives 32 / 3 = 10.
    int windowX, windowY;
    // False means the point is on a border, yet the game position is still written and clamped: in
    // 1920 x 1080, x 1600 gives (1600 - 320) / 2 = 640, which becomes 639.
    bool inside;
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
      {"800x600 game, same window", 800, 600, 800, 600, 1, 799, 0, true, 799, 0},
      {"no window", 0, 0, 640, 480, 1, 700, -4, false, 639, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(WindowScale(c.windowW, c.windowH, c.gameW, c.gameH), c.scale) << c.name;
    // Start values that no case expects, so an output left unwritten fails the comparison.
    int x = -100, y = -100;
    EXPECT_EQ(MapWindowPoint(c.windowW, c.windowH, c.gameW, c.gameH, c.windowX, c.windowY, &x, &y), c.inside)
        << c.name;
    EXPECT_EQ(x, c.gameX) << c.name;
    EXPECT_EQ(y, c.gameY) << c.name;
  }
}

TEST(DisplayWindowMapping, AWindowTooSmallShrinksThePictureKeepingItsShape) {
  // Here no whole scale fits, so the smaller ratio is used as it is: 600 / 640 = 0.9375 against
  // 400 / 480 = 0.8333.
  const double scale = WindowScale(600, 400, 640, 480);
  EXPECT_NEAR(scale, 400.0 / 480.0, 1e-9);
  int x = 0, y = 0;
  EXPECT_TRUE(MapWindowPoint(600, 400, 640, 480, 300, 200, &x, &y));
  // The tolerance of 1 allows for rounding with a fractional scale.
  EXPECT_NEAR(x, 320, 1);
  EXPECT_NEAR(y, 240, 1);
  // The picture is about 533 wide, which leaves about 33 on each side, so x = 2 falls on the
  // border.
  EXPECT_FALSE(MapWindowPoint(600, 400, 640, 480, 2, 200, &x, &y)) << "the side borders";
}

// Outside test mode the device needs a display that shows something.
bool HaveDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display. Either an X11 or a Wayland display is
  // enough.
  return (x11 && *x11) || (wayland && *wayland);
}

TEST(DisplayReal, NoDisplayMeansNoDevice) {
  // There is no testmode::Scope here, so the create call goes to the real display. The result
  // would depend on the machine if a display were present.
  if (HaveDisplay()) GTEST_SKIP() << "a display is present";
  IDirectDraw* device = nullptr;
  EXPECT_NE(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device, nullptr);
}

TEST(DisplayReal, TheWindowShowsThePrimaryAtAWholeScale) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  IDirectDraw* device = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  ASSERT_EQ(device->SetDisplayMode(640, 480, 24), DD_OK);
  DDSURFACEDESC desc = SizedDesc();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
  // By the surface masks this is red 0x20, green 0x80 and blue 0xFF.
  EXPECT_EQ(Fill(primary, nullptr, 0x2080FF), DD_OK);
  // The pump runs before the scale is read because window events can still change the size of a
  // new window.
  for (int i = 0; i < 50; ++i) pump::Run();
  const double scale = DisplayScale();
  EXPECT_GE(scale, 1.0);
  // The cast drops any fraction, so equality holds for whole scales alone.
  EXPECT_EQ(scale, static_cast<int>(scale));
  int x = -1, y = -1;
  // The window point for the middle of the game: at scale 2 it is (640, 480), which must map back
  // to (320, 240). This relies on the window having no borders around the picture.
  EXPECT_TRUE(DisplayWindowToGame(static_cast<int>(320 * scale), static_cast<int>(240 * scale), &x, &y));
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  primary->Release();
  device->Release();
}

}  // namespace
