// SPDX-License-Identifier: GPL-2.0-or-later
// The display stand-in's surfaces and copies: format and pitch, rectangle checks, plain, keyed,
// stretching and fill copies in both depths, and locks.
#include "platform/display/display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/core_test_mode.h"
#include "unit/platform/display/display_fixture.h"

namespace {

using namespace displayfixture;

// Runs each TEST_P body below once per colour depth. A body makes surfaces through the fixture,
// writes known pixels straight into their memory, issues copies or fills, then compares pixels or
// whole memory images with a result worked out in the test itself. Comparing whole images rather
// than pixels also catches stray writes into the padding at the end of a row.
class DepthTest : public testing::TestWithParam<int> {
 protected:
  // Must stay declared before display: members are built in order and destroyed in reverse, so the
  // device is created inside the scope and has released its surfaces before the scope ends.
  testmode::Scope scope;
  Display display{GetParam()};
  // Bytes per pixel: 24 / 8 = 3 or 32 / 8 = 4. Offsets into surface memory are built from it as y
  // * pitch + x * Bpp().
  int Bpp() const { return GetParam() / 8; }
};

// The generator turns the depth into the suffix 24bit or 32bit. Suffixes have to be unique and
// made of letters, digits or underscores, or googletest rejects them.
INSTANTIATE_TEST_SUITE_P(Depths, DepthTest, testing::Values(24, 32),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

TEST_P(DepthTest, SurfacesHaveTheDisplayFormatZeroMemoryAndAWidePitch) {
  // Some of these rows already end on a 64-byte boundary: 16 pixels at 32 bits are exactly 64
  // bytes, and 64 pixels at 24 bits are 192. They show whether the pitch is still widened when
  // rounding up alone would change nothing.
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
    // Strictly greater, so each row has at least one padding byte. A 16-pixel row at 32 bits fills
    // 64 bytes and therefore needs a pitch of 128 or more, while 21 pixels at 24 bits fill 63 and
    // can do with 64.
    EXPECT_GT(desc.lPitch, width * Bpp()) << "width " << width;
    EXPECT_EQ(desc.lPitch % 64, 0) << "width " << width;
    for (uint8_t byte : Bytes(s)) ASSERT_EQ(byte, 0) << "width " << width;
  }
}

// Rectangles that reach outside, or are empty or inverted, on a 10 x 8 surface.
struct BadRect {
  const char* name;
  RECT rect;
};
// The right and bottom edges are exclusive: on this surface right = 10 and bottom = 8 are still
// valid, so 11 and 9 are each one too far. Apart from the last entry, each row breaks one rule in
// one direction, so a failure names the check that is missing.
const BadRect kBadRects[] = {
    {"left -1", {-1, 0, 4, 4}},      {"top -1", {0, -1, 4, 4}},     {"right +1", {6, 0, 11, 4}},
    {"bottom +1", {0, 4, 4, 9}},     {"empty width", {3, 3, 3, 5}}, {"empty height", {3, 3, 5, 3}},
    {"inverted x", {5, 1, 2, 4}},    {"inverted y", {1, 5, 4, 2}},  {"all outside", {20, 20, 24, 24}},
};

TEST_P(DepthTest, RectanglesOutsideEmptyOrInvertedAreRefusedAndNothingIsDrawn) {
  IDirectDrawSurface* src = display.Make(10, 8);
  IDirectDrawSurface* dst = display.Make(10, 8);
  Pattern(src);
  // The keyed copy below needs a key on the source, since without one it would be refused with
  // DDERR_INVALIDPARAMS before the rectangle could be blamed. Pattern writes no zero pixel, so key
  // 0 matches nothing.
  ASSERT_EQ(SetKey(src, 0), DD_OK);
  const std::vector<uint8_t> before = Bytes(dst);
  for (const BadRect& bad : kBadRects) {
    RECT r = bad.rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The partner rectangle has to be valid, so that the bad one alone causes the refusal. It
    // takes the bad one's size where that is positive and 1 otherwise: {6, 0, 11, 4} gives 5 x 4,
    // and the inverted {5, 1, 2, 4} gives 1 x 3.
    RECT inside{0, 0, w > 0 ? w : 1, h > 0 ? h : 1};
    EXPECT_EQ(dst->Blt(&r, src, &inside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT) << "destination " << bad.name;
    EXPECT_EQ(dst->Blt(&r, src, &inside, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_INVALIDRECT)
        << "keyed destination " << bad.name;
    EXPECT_EQ(dst->Blt(&inside, src, &r, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT) << "source " << bad.name;
    EXPECT_EQ(Fill(dst, &r, 0x123456), DDERR_INVALIDRECT) << "fill " << bad.name;
    // BltFast takes a position instead of a destination rectangle, so only its source can be a bad
    // rectangle here; bad positions have a test of their own.
    EXPECT_EQ(dst->BltFast(0, 0, src, &r, DDBLTFAST_WAIT), DDERR_INVALIDRECT) << "fast source " << bad.name;
  }
  // One comparison after the loop covers every refused call, because a write by any of them would
  // still be there.
  EXPECT_EQ(Bytes(dst), before);
}

TEST_P(DepthTest, RectanglesAreCheckedAgainstTheirOwnSurfaces) {
  IDirectDrawSurface* big = display.Make(20, 20);
  IDirectDrawSurface* small = display.Make(5, 5);
  // Valid on the 20 x 20 surface and wholly outside the 5 x 5 one, so checking both rectangles
  // against the same surface would let one of the next two calls through.
  RECT large{10, 10, 20, 20};
  RECT fits{0, 0, 5, 5};
  EXPECT_EQ(small->Blt(&large, big, &large, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(big->Blt(&large, small, &large, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(big->Blt(&large, small, &fits, DDBLT_WAIT, nullptr), DD_OK);  // 5x5 stretched to 10x10
  // Null rectangles stand for each surface's own full area, so this is a legal shrink from 20 x 20
  // to 5 x 5 and not a size mismatch.
  EXPECT_EQ(small->Blt(nullptr, big, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_P(DepthTest, BltFastRefusesAPositionThatPutsTheCopyOutside) {
  IDirectDrawSurface* src = display.Make(4, 4);
  IDirectDrawSurface* dst = display.Make(10, 8);
  // A 4 x 4 source on a 10 x 8 surface fits up to position 6, 4, since 6 + 4 = 10 and 4 + 4 = 8.
  // The last two positions are negative when read as signed numbers, and 0xFFFFFFFF + 4 wraps to 3
  // in 32 bits, so a check on a wrapped sum would accept it.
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
  // Starts as the whole destination image, padding included; only the bytes the copy should change
  // are then patched in.
  std::vector<uint8_t> expected = Bytes(dst);
  RECT from{2, 1, 9, 7};
  RECT to{8, 5, 15, 11};  // touching the right and bottom edges
  ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 6; ++y) {
    // Both rectangles are 7 wide and 6 high, so nothing is stretched. Row y goes from source row 1
    // + y, column 2, to destination row 5 + y, column 8, and each row carries 21 or 28 bytes. The
    // two surfaces have pitches of their own, which must not be mixed up.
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
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) ASSERT_EQ(dst->PixelAt(x, y), src->PixelAt(x, y)) << x << ", " << y;
  }
}

TEST_P(DepthTest, OverlappingCopyWithinOneSurfaceKeepsTheSource) {
  for (bool keyed : {false, true}) {
    IDirectDrawSurface* s = display.Make(10, 10);
    Pattern(s);
    // Saved before the copy because source and destination share columns 2 to 5 of rows 3 to 5;
    // afterwards the source area no longer holds its first pixels.
    std::vector<uint32_t> original;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) original.push_back(s->PixelAt(x, y));
    // Set in both passes, though only the keyed one uses it. With no pixel left out, both passes
    // must give the same full copy.
    ASSERT_EQ(SetKey(s, 0xFFFFFFFF), DD_OK);  // no pixel matches
    RECT from{0, 0, 6, 6};
    RECT to{2, 3, 8, 9};
    ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) ASSERT_EQ(s->PixelAt(2 + x, 3 + y), original[y * 10 + x]) << "keyed " << keyed;
    }
  }
}

// Plain copies choose their row order by whether the two areas share memory; areas that share only
// one row, or only the rows' ends, must still come out whole, moving either way.
TEST_P(DepthTest, OverlappingCopyKeepsTheSourceInEveryDirection) {
  // The 6 x 6 block starts at 5, 5, so moves of up to 5 either way stay within 0 to 16. A move of
  // 0, 5 shares only row 10, a move of 3, 0 overlaps inside each row, and 5, 5 shares the single
  // pixel 10, 10.
  const struct Move {
    int dx, dy;
  } moves[] = {{2, 3}, {-2, -3}, {0, 5}, {0, -5}, {3, 0}, {-3, 0}, {5, 5}, {1, -1}, {-5, 5}};
  for (const Move& move : moves) {
    IDirectDrawSurface* s = display.Make(16, 16);
    Pattern(s);
    std::vector<uint8_t> expected = Bytes(s);
    for (int y = 0; y < 6; ++y) {
      // Reads from the surface while it is still untouched, so this has to run before the Blt; the
      // expected image is then what a copy through a separate buffer would give.
      std::memcpy(expected.data() + (5 + move.dy + y) * s->Pitch() + (5 + move.dx) * Bpp(),
                  s->Memory() + (5 + y) * s->Pitch() + 5 * Bpp(), static_cast<size_t>(6 * Bpp()));
    }
    RECT from{5, 5, 11, 11};
    RECT to{5 + move.dx, 5 + move.dy, 11 + move.dx, 11 + move.dy};
    ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Bytes(s), expected) << "moved by " << move.dx << ", " << move.dy;
  }
}

TEST_P(DepthTest, KeyedCopyLeavesOutPixelsEqualToTheKey) {
  IDirectDrawSurface* src = display.Make(6, 4);
  IDirectDrawSurface* dst = display.Make(6, 4);
  Pattern(src);
  // Another seed gives the destination different values from the source, so a pixel left alone can
  // be told from one that was copied.
  Pattern(dst, 7);
  // The key is the pattern's own first pixel. Pattern values are distinct, so after the two Puts
  // exactly three pixels match: one at a corner, one inside, and one at the end of the last row.
  const uint32_t key = src->PixelAt(0, 0);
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
      EXPECT_EQ(dst->PixelAt(x, y), isKey ? before[y * 6 + x] : src->PixelAt(x, y)) << x << ", " << y;
    }
  }
}

TEST_P(DepthTest, BlackKeyLeavesOutEveryBlackPixel) {
  IDirectDrawSurface* src = display.Make(5, 5);
  IDirectDrawSurface* dst = display.Make(5, 5);
  Pattern(dst, 3);
  Put(src, 2, 2, 0x00FFFFFF);  // one white pixel in a black image
  // New surfaces are zeroed, so this reads 0 and makes black the key. A key of zero must count as
  // a key that is set, not as no key.
  ASSERT_EQ(SetKey(src, src->PixelAt(0, 0)), DD_OK);
  const std::vector<uint8_t> before = Bytes(dst);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(2, 2), 0x00FFFFFFu);
  std::vector<uint8_t> expected = before;
  std::memcpy(expected.data() + 2 * dst->Pitch() + 2 * Bpp(), src->Memory() + 2 * src->Pitch() + 2 * Bpp(),
              static_cast<size_t>(Bpp()));
  EXPECT_EQ(Bytes(dst), expected);
}

// Keyed copies go through whole groups of pixels and finish each row with a group that ends at the
// row's end; every width, source and destination offset must give the pixel-by-pixel result, with
// near-key pixels (one byte off the key) copied and no byte outside the rectangle touched.
TEST_P(DepthTest, KeyedCopyOfEveryRowWidthMatchesThePixelByPixelResult) {
  // The 32-bit key has a nonzero fourth byte, so a comparison that dropped that byte would go
  // wrong here.
  const uint32_t key = Bpp() == 4 ? 0x7FA1B2C3u : 0xA1B2C3u;
  IDirectDrawSurface* src = display.Make(70, 3);
  IDirectDrawSurface* dst = display.Make(70, 4);
  uint32_t noise = 99;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 70; ++x) {
      // A fixed starting value and wrapping unsigned arithmetic give the same pixels on every run,
      // so a failing width can be repeated.
      noise = noise * 1664525u + 1013904223u;
      // The top four bits choose the kind of pixel: 0 to 5 give the key, the next 3 or 4 values
      // give a near miss, one for each byte of the pixel, and the rest keep the noise. At 24 bits
      // a pick of 7 flips bit 8, turning 0xA1B2C3 into 0xA1B3C3.
      const int pick = static_cast<int>(noise >> 28);
      uint32_t value = (noise >> 4) & Mask(src);
      if (pick < 6) value = key;                                                     // runs of key
      if (pick >= 6 && pick < 6 + Bpp()) value = key ^ (0x01u << (8 * (pick - 6)));  // one byte off
      Put(src, x, y, value);
    }
  }
  ASSERT_EQ(SetKey(src, key), DD_OK);
  for (int width = 1; width <= 53; ++width) {
    // Source and destination start columns differ, so the two sides are aligned differently. The
    // last pair starts at column 17, so the widest row, 53, ends exactly at the surface's edge: 17
    // + 53 = 70.
    for (const auto& [sx, dx] : {std::pair{0, 0}, std::pair{1, 3}, std::pair{5, 0}, std::pair{0, 70 - 53}}) {
      Pattern(dst, static_cast<uint32_t>(width));
      std::vector<uint8_t> expected = Bytes(dst);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
          // The reference result compares one whole pixel at a time. It also covers a noise pixel
          // that happens to equal the key, since it tests the value and not how the value was
          // made.
          if (src->PixelAt(sx + x, y) == key) continue;
          std::memcpy(expected.data() + (y + 1) * dst->Pitch() + (dx + x) * Bpp(),
                      src->Memory() + y * src->Pitch() + (sx + x) * Bpp(), static_cast<size_t>(Bpp()));
        }
      }
      RECT from{sx, 0, sx + width, 3};
      // The three rows land on rows 1 to 3 of four, leaving row 0 as a guard above the copy.
      ASSERT_EQ(dst->BltFast(static_cast<uint32_t>(dx), 1, src, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
      ASSERT_EQ(Bytes(dst), expected) << "width " << width << ", from x " << sx << " to x " << dx;
    }
  }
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
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(dst->PixelAt(0, 0), 0x00ABCDEFu);
  EXPECT_EQ(dst->PixelAt(1, 0), 0x01112233u);
}

TEST(DisplayKey, TwentyFourBitKeysCompareThreeBytesOnly) {
  testmode::Scope scope;
  Display display(24);
  IDirectDrawSurface* src = display.Make(3, 1);
  IDirectDrawSurface* dst = display.Make(3, 1);
  Put(src, 0, 0, 0x112233);
  // In memory the row begins 33 22 11, then 11 22 33, so the four bytes read at the first pixel
  // give 0x11112233. Its top byte belongs to the neighbour and must be ignored when keys are
  // compared.
  Put(src, 1, 0, 0x332211);  // its first byte follows the key pixel in memory
  Put(src, 2, 0, 0x112234);
  for (int x = 0; x < 3; ++x) Put(dst, x, 0, 0xABCDEF);
  uint32_t key32;
  std::memcpy(&key32, src->Memory(), 4);  // a 32-bit read at the key pixel takes the next byte along
  ASSERT_NE(key32 & 0xFF000000u, 0u);
  ASSERT_EQ(SetKey(src, key32), DD_OK);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(0, 0), 0xABCDEFu) << "the key pixel itself is left out";
  EXPECT_EQ(dst->PixelAt(1, 0), 0x332211u);
  EXPECT_EQ(dst->PixelAt(2, 0), 0x112234u);
  // Three pixels of 3 bytes fill bytes 0 to 8, so byte 9 is the first padding byte, the one a
  // 4-byte store at the last pixel would reach.
  EXPECT_EQ(dst->Memory()[9], 0) << "no byte written past the row";
}

TEST_P(DepthTest, KeyedCopiesNeedAKeyAndPlainCopiesIgnoreIt) {
  IDirectDrawSurface* src = display.Make(4, 4);
  IDirectDrawSurface* dst = display.Make(4, 4);
  Pattern(src);
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_INVALIDPARAMS);
  ASSERT_EQ(SetKey(src, src->PixelAt(1, 1)), DD_OK);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(1, 1), src->PixelAt(1, 1)) << "the key stays on the surface but plain copies skip nothing";
  // A null key takes the key off the surface again, so the keyed copy on the next line is refused
  // as it was at the start.
  EXPECT_EQ(src->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

TEST_P(DepthTest, FillWritesTheColoursBytesInTheRectangleOnly) {
  IDirectDrawSurface* s = display.Make(9, 6);
  Pattern(s);
  std::vector<uint8_t> expected = Bytes(s);
  RECT r{1, 2, 9, 5};
  // At 24 bits only the low three bytes are stored, in the order D4 C3 B2; at 32 bits A1 is stored
  // too. The rectangle ends at column 9, the surface's right edge, so a fill that ran on would
  // show up in the padding.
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
  // Its dwSize stays 0, so the record is refused although the pointer is valid.
  DDBLTFX unsized{};
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &unsized), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS) << "a copy needs a source";
}

TEST_P(DepthTest, StretchDoublesEveryPixel) {
  IDirectDrawSurface* src = display.Make(5, 4);
  IDirectDrawSurface* dst = display.Make(12, 10);
  Pattern(src);
  RECT to{1, 1, 11, 9};
  ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 1 && x < 11 && y >= 1 && y < 9;
      // Undoes the offset of 1 and the factor of 2: destination columns 1 and 2 both read source
      // column 0, and column 10 reads (10 - 1) / 2 = 4, the last one.
      const uint32_t expected = inside ? src->PixelAt((x - 1) / 2, (y - 1) / 2) : 0;
      ASSERT_EQ(dst->PixelAt(x, y), expected) << x << ", " << y;
    }
  }
}

// Odd factors: every destination pixel takes the source pixel under its centre.
struct StretchCase {
  int srcW, srcH, dstW, dstH;
};
class StretchTest : public testing::TestWithParam<std::tuple<int, StretchCase>> {};

TEST_P(StretchTest, EachDestinationPixelTakesTheSourcePixelUnderItsCentre) {
  const auto [bits, c] = GetParam();
  testmode::Scope scope;
  Display display(bits);
  IDirectDrawSurface* src = display.Make(c.srcW, c.srcH);
  // One pixel larger on each side than the picture, so that a stretch running over its rectangle
  // lands in a border that must stay zero.
  IDirectDrawSurface* dst = display.Make(c.dstW + 2, c.dstH + 2);
  Pattern(src);
  RECT to{1, 1, 1 + c.dstW, 1 + c.dstH};
  ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < c.dstH + 2; ++y) {
    for (int x = 0; x < c.dstW + 2; ++x) {
      const bool inside = x >= 1 && x <= c.dstW && y >= 1 && y <= c.dstH;
      // The centre of destination pixel x - 1 lies half a pixel in; doubling both sides keeps the
      // sum in integers. From 3 to 7 columns the sources are 0, 0, 1, 1, 1, 2, 2, and from 7 to 3
      // they are 1, 3, 5. In the border the result can fall outside the source, but it is not used
      // there.
      const int sx = ((2 * (x - 1) + 1) * c.srcW) / (2 * c.dstW);
      const int sy = ((2 * (y - 1) + 1) * c.srcH) / (2 * c.dstH);
      ASSERT_EQ(dst->PixelAt(x, y), inside ? src->PixelAt(sx, sy) : 0u) << x << ", " << y;
    }
  }
  // Every source column and row reaches the destination when it grows.
  if (c.dstW >= c.srcW && c.dstH >= c.srcH) {
    EXPECT_EQ(dst->PixelAt(c.dstW, c.dstH), src->PixelAt(c.srcW - 1, c.srcH - 1));
  }
}

// Combine pairs both depths with all five sizes, giving ten runs. The sizes cover growth by uneven
// factors, shrinking, a single source pixel, and a stretch in height alone.
INSTANTIATE_TEST_SUITE_P(Sizes, StretchTest,
                         testing::Combine(testing::Values(24, 32),
                                          testing::Values(StretchCase{3, 2, 7, 5}, StretchCase{128, 120, 640, 200},
                                                          StretchCase{7, 5, 3, 2}, StretchCase{1, 1, 9, 4},
                                                          StretchCase{10, 3, 10, 8})));

TEST_P(DepthTest, KeyedStretchLeavesOutKeyPixels) {
  IDirectDrawSurface* src = display.Make(2, 2);
  IDirectDrawSurface* dst = display.Make(4, 4);
  Pattern(src);
  Pattern(dst, 9);
  const uint32_t kept = dst->PixelAt(0, 0);
  ASSERT_EQ(SetKey(src, src->PixelAt(0, 0)), DD_OK);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst->PixelAt(0, 0), kept);
  // Each source pixel covers a 2 x 2 block, so 1, 1 also falls under the key pixel and must not
  // receive it.
  EXPECT_NE(dst->PixelAt(1, 1), src->PixelAt(0, 0));
  EXPECT_EQ(dst->PixelAt(3, 3), src->PixelAt(1, 1));
}

TEST_P(DepthTest, LockedSurfacesTakeNoPartInCopies) {
  IDirectDrawSurface* src = display.Make(4, 4);
  IDirectDrawSurface* dst = display.Make(4, 4);
  // Gives the keyed copy a valid key, so that the lock is the only reason left to refuse it.
  ASSERT_EQ(SetKey(src, 0), DD_OK);
  // Locks the source in one pass and the destination in the other, as either one must block the
  // copy. Both are unlocked again before the next pass.
  for (IDirectDrawSurface* locked : {src, dst}) {
    DDSURFACEDESC desc = SizedDesc();
    ASSERT_EQ(locked->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(locked->IsLocked());
    DDSURFACEDESC again = SizedDesc();
    EXPECT_EQ(locked->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(locked->Unlock(desc.lpSurface), DD_OK);
    EXPECT_EQ(locked->Unlock(nullptr), DDERR_NOTLOCKED);
  }
  DDSURFACEDESC desc = SizedDesc();
  ASSERT_EQ(dst->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Fill(dst, nullptr, 1), DDERR_SURFACEBUSY);
  dst->Unlock(nullptr);
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_P(DepthTest, LockTakesTheWholeSurfaceWithASizedDescription) {
  IDirectDrawSurface* s = display.Make(4, 4);
  RECT part{0, 0, 2, 2};
  DDSURFACEDESC desc = SizedDesc();
  EXPECT_EQ(s->Lock(&part, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  DDSURFACEDESC unsized{};
  EXPECT_EQ(s->Lock(nullptr, &unsized, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  // The three refused calls must not leave the surface half locked, or the valid Lock that follows
  // would report it busy.
  EXPECT_FALSE(s->IsLocked());
  ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<uint32_t>(GetParam()));
  EXPECT_EQ(desc.dwWidth, 4u);
  s->Unlock(nullptr);
}

TEST_P(DepthTest, CopiesBetweenDepthsAreRefused) {
  IDirectDrawSurface* here = display.Make(4, 4);
  // The same device changes depth while the first surface is alive. That surface keeps its old
  // format, which is how two depths can meet in one copy.
  ASSERT_EQ(display.device->SetDisplayMode(64, 48, GetParam() == 32 ? 24 : 32), DD_OK);
  IDirectDrawSurface* other = display.Make(4, 4);
  EXPECT_NE(other->BytesPerPixel(), here->BytesPerPixel());
  EXPECT_EQ(here->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(other->BltFast(0, 0, here, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDPARAMS);
}

}  // namespace
