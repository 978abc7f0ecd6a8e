// SPDX-License-Identifier: GPL-2.0-or-later
// The blit functions in both depths: plain and keyed copies, the key's width, refused rectangles and
// their log lines, the key's lock, and the software blitter giving the hardware blitter's pixels.
#include <string>
#include <vector>

#include "graphics/blit.h"
#include "unit/graphics/draw_fixture.h"

namespace {

struct BlitMode {
  const char* name;
  BlitFunction blit;
  bool refuse32;
};

class BlitTest : public DrawTest, public testing::WithParamInterface<BlitMode> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    if (GetParam().refuse32) displaytest::Refuse32Bits();
    ASSERT_TRUE(Start());
  }
  bool Software() const { return GetParam().blit == SoftwareBlit; }
  void Blit(SurfaceId from, SurfaceId to, RECT* fromRect, RECT* toRect, int transparent = 0, int keyX = 0,
            int keyY = 0) {
    GetParam().blit(S(from), S(to), draw->bytesPerPixel, fromRect, toRect, transparent, keyX, keyY);
  }
  // The lines a call wrote, without the software blitter's entry line.
  std::vector<std::string> FailureLines(size_t mark) const {
    std::vector<std::string> lines = LinesSince(mark);
    if (Software()) {
      EXPECT_FALSE(lines.empty());
      if (!lines.empty()) {
        EXPECT_EQ(lines.front(), "Entered software blitter!");
        lines.erase(lines.begin());
      }
    }
    return lines;
  }
  uint32_t Mask() const { return draw->bytesPerPixel == 4 ? 0xFFFFFFFFu : 0xFFFFFFu; }
};

TEST_P(BlitTest, NullRectanglesCopyTheWholeSurface) {
  Paint(kSecondary, 3);
  const std::vector<uint32_t> source = Snapshot(kSecondary);
  Blit(kSecondary, kBackBuffer, nullptr, nullptr);
  EXPECT_EQ(Snapshot(kBackBuffer), source);
}

// A black key pixel at (0, 0): black source pixels leave the destination, all others are copied.
TEST_P(BlitTest, KeyedCopySkipsPixelsOfTheKeyColour) {
  Paint(kBlock, 5);
  for (int i = 0; i < 21; ++i) Put(kBlock, i, (i * 3) % 21, 0);
  Put(kBlock, 0, 0, 0);
  Paint(kBackBuffer, 9);
  const std::vector<uint32_t> before = Snapshot(kBackBuffer);
  RECT from{0, 0, 21, 21}, to{100, 50, 121, 71};
  Blit(kBlock, kBackBuffer, &from, &to, 1, 0, 0);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      const uint32_t source = Px(kBlock, x, y);
      const uint32_t expected = source == 0 ? PatternAt(100 + x, 50 + y, 9) & Mask() : source;
      ASSERT_EQ(Px(kBackBuffer, 100 + x, 50 + y), expected) << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(Text(Changed(kBackBuffer, before)), Text(to));
}

// The key is the key pixel's own value: all 32 bits in 32-bit mode (the fourth byte too), only its
// three bytes in 24-bit mode, whatever follows it in memory.
TEST_P(BlitTest, KeyIsExactlyTheKeyPixelsValue) {
  const uint32_t key = 0x00112233u;
  Fill(kWeapon, RECT{0, 0, 135, 70}, 0x00445566u);
  Put(kWeapon, 5, 5, key);
  Put(kWeapon, 6, 5, 0xFFFFFFFFu);                        // the bytes right after the key pixel
  Put(kWeapon, 0, 1, key);                                // same value: always skipped
  Put(kWeapon, 1, 1, key | 0x01000000u);  // differs only in the fourth byte
  Fill(kBackBuffer, RECT{0, 0, 20, 20}, 0x00777777u);
  RECT area{0, 0, 10, 10};
  Blit(kWeapon, kBackBuffer, &area, &area, 1, 5, 5);
  EXPECT_EQ(Px(kBackBuffer, 0, 1), 0x00777777u);
  EXPECT_EQ(Px(kBackBuffer, 5, 5), 0x00777777u);
  EXPECT_EQ(Px(kBackBuffer, 1, 1), draw->bytesPerPixel == 4 ? 0x01112233u : 0x00777777u);
  EXPECT_EQ(Px(kBackBuffer, 6, 5), 0xFFFFFFFFu & Mask());
  EXPECT_EQ(Px(kBackBuffer, 2, 2), 0x00445566u);
}

struct Refused {
  const char* name;
  int transparent;
  RECT from, to;
  std::vector<std::string> lines;
};

const Refused kRefused[] = {
    {"PlainOnePixelPastTheRight",
     0,
     {0, 0, 21, 21},
     {620, 10, 641, 31},
     {"Error trying to Blit surface in hardware!!", "destination is outside surface!",
      "Top : 10, Bot : 31, Left : 620, Right : 641"}},
    {"PlainOnePixelPastTheBottom",
     0,
     {0, 0, 21, 21},
     {0, 460, 21, 481},
     {"Error trying to Blit surface in hardware!!", "destination is outside surface!",
      "Top : 460, Bot : 481, Left : 0, Right : 21"}},
    {"PlainSourceOutside",
     0,
     {100, 0, 121, 21},
     {0, 0, 21, 21},
     {"Error trying to Blit surface in hardware!!", "destination is outside surface!",
      "Top : 0, Bot : 21, Left : 0, Right : 21"}},
    {"PlainNegativeLeft",
     0,
     {0, 0, 21, 21},
     {-1, 0, 20, 21},
     {"Error trying to Blit surface in hardware!!", "destination is outside surface!",
      "Top : 0, Bot : 21, Left : 4294967295, Right : 20"}},
    {"KeyedOutside", 1, {0, 0, 21, 21}, {620, 10, 641, 31}, {"Error blitting surface in Hardware transperant blitter"}},
};

// A rectangle reaching outside its surface draws nothing and is reported.
TEST_P(BlitTest, RefusedRectanglesDrawNothingAndAreLogged) {
  Paint(kBlock, 2);
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.name);
    Paint(kBackBuffer, 4);
    const std::vector<uint32_t> before = Snapshot(kBackBuffer);
    const size_t mark = Mark();
    RECT from = c.from, to = c.to;
    Blit(kBlock, kBackBuffer, &from, &to, c.transparent);
    EXPECT_EQ(Text(Changed(kBackBuffer, before)), Text(RECT{}));
    EXPECT_EQ(FailureLines(mark), c.lines);
  }
}

TEST_P(BlitTest, CopyOntoALockedSurfaceFailsWithOneLine) {
  ASSERT_EQ(draw->LockBackBuffer(), 1);
  const size_t mark = Mark();
  Blit(kBlock, kBackBuffer, nullptr, nullptr);
  draw->UnlockBackBuffer();
  RECT area{0, 0, 21, 21};
  Blit(kBlock, kBackBuffer, &area, &area);  // unlocked again: copies
  EXPECT_EQ(FailureLines(mark).front(), "Error trying to Blit surface in hardware!!");
  EXPECT_EQ(LinesSince(mark).size(), Software() ? 3u : 1u);
}

// A source that cannot be locked for its key pixel is copied with key 0.
TEST_P(BlitTest, KeyedCopyWhoseSourceCannotBeLockedUsesKeyZero) {
  Fill(kBlock, RECT{0, 0, 21, 21}, 0x00123456u);
  Put(kBlock, 0, 0, 0x00654321u);
  Put(kBlock, 3, 3, 0);
  Fill(kBackBuffer, RECT{0, 0, 21, 21}, 0x00ABCDEFu);
  displaytest::FailNextLock(S(kBlock));
  const size_t mark = Mark();
  RECT area{0, 0, 21, 21};
  Blit(kBlock, kBackBuffer, &area, &area, 1, 0, 0);
  EXPECT_EQ(FailureLines(mark), std::vector<std::string>{"Error trying to lock surface in Hardware blitter"});
  EXPECT_EQ(Px(kBackBuffer, 0, 0), 0x00654321u);
  EXPECT_EQ(Px(kBackBuffer, 3, 3), 0x00ABCDEFu);
  EXPECT_EQ(Px(kBackBuffer, 4, 4), 0x00123456u);
}

// The key set for a keyed copy stays on the source, and a later plain copy ignores it.
TEST_P(BlitTest, PlainCopyAfterAKeyedOneCopiesEveryPixel) {
  Paint(kCursor, 6);
  RECT area{0, 0, 17, 17};
  Blit(kCursor, kBackBuffer, &area, &area, 1, 0, 0);
  Blit(kCursor, kBackBuffer, &area, &area);
  EXPECT_EQ(Px(kBackBuffer, 0, 0), Px(kCursor, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Blitters, BlitTest,
                         testing::Values(BlitMode{"Hardware32", HardwareBlit, false},
                                         BlitMode{"Hardware24", HardwareBlit, true},
                                         BlitMode{"Software32", SoftwareBlit, false},
                                         BlitMode{"Software24", SoftwareBlit, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same copies through both blitters give the same screens, copies within one surface included.
class BlitterAgreementTest : public DrawTest, public testing::WithParamInterface<bool> {};

TEST_P(BlitterAgreementTest, SoftwareCopiesMatchHardwareCopies) {
  if (GetParam()) displaytest::Refuse32Bits();
  ASSERT_TRUE(Start());
  struct Copy {
    SurfaceId from, to;
    RECT fromRect, toRect;
    int transparent, keyX, keyY;
  };
  const Copy copies[] = {
      {kSecondary, kBackBuffer, {0, 0, 640, 480}, {0, 0, 640, 480}, 0, 0, 0},
      {kBlock, kBackBuffer, {23, 1, 44, 22}, {300, 200, 321, 221}, 0, 0, 0},
      {kWeapon, kBackBuffer, {1, 1, 22, 22}, {10, 10, 31, 31}, 1, 1, 1},
      {kSecondary, kBackBuffer, {263, 0, 399, 35}, {252, 315, 388, 350}, 1, 263, 0},
      {kBackBuffer, kBackBuffer, {0, 0, 200, 100}, {5, 3, 205, 103}, 0, 0, 0},
      {kBackBuffer, kBackBuffer, {5, 3, 205, 103}, {0, 0, 200, 100}, 1, 7, 7},
  };
  std::vector<uint32_t> results[2];
  for (int pass = 0; pass < 2; ++pass) {
    Paint(kSecondary, 1);
    Paint(kBlock, 2);
    Paint(kWeapon, 3);
    Fill(kWeapon, RECT{0, 0, 40, 10}, 0);
    Fill(kSecondary, RECT{260, 0, 300, 20}, PatternAt(263, 0, 1));
    Paint(kBackBuffer, 4);
    const BlitFunction blit = pass == 0 ? HardwareBlit : SoftwareBlit;
    for (const Copy& c : copies) {
      RECT from = c.fromRect, to = c.toRect;
      blit(S(c.from), S(c.to), draw->bytesPerPixel, &from, &to, c.transparent, c.keyX, c.keyY);
    }
    results[pass] = Snapshot(kBackBuffer);
  }
  EXPECT_TRUE(results[0] == results[1]);
}

INSTANTIATE_TEST_SUITE_P(Depths, BlitterAgreementTest, testing::Bool());

}  // namespace
