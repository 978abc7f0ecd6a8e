// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped intro and bomb videos played as the game plays them, from their first step on: every
// picture that reaches the screen is FFmpeg's own decode of that frame, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "unit/data/ffmpeg_video.h"
#include "unit/graphics/draw_fixture.h"
#include "video/avi_surface.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBandTop = 140;  // the intro is stretched 2 x over rows 140 to 339
constexpr int kCamX = 300, kCamY = 50;
// Both pictures are FFmpeg's decode of the same stored frame; only the conversion into the
// display's pixels lies between them.
constexpr int kConversionLoss = 2;
constexpr int kLongEnough = 1000000;  // steps before a video that should have ended is given up

struct ShippedCase {
  const char* file;
  bool intro;  // the intro in the screen band; else the looping bomb in the action camera
  int bits;
};

std::string Name(const ShippedCase& c) { return std::string(c.intro ? "Intro" : "Bomb") + std::to_string(c.bits); }
void PrintTo(const ShippedCase& c, std::ostream* os) { *os << Name(c); }
std::string CaseName(const ::testing::TestParamInfo<ShippedCase>& info) { return Name(info.param); }

class ShippedVideoTest : public DrawTest, public ::testing::WithParamInterface<ShippedCase> {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    const fs::path shipped = fs::path(OMBRIX_GAME_DIR) / "data" / GetParam().file;
    ASSERT_TRUE(fs::exists(shipped)) << shipped << ": the build's game data";
    fs::copy_file(shipped, Dir() / "data" / GetParam().file);
    ASSERT_TRUE(ffmpegvideo::DecodeVideo(shipped, &reference_));
    ASSERT_FALSE(reference_.frames.empty());
    if (GetParam().bits == 24) displaytest::Refuse32Bits();
    ASSERT_TRUE(Start());
    ASSERT_EQ(S(kPrimary)->BytesPerPixel() * 8, GetParam().bits);
    draw->actionCamX = kCamX;
    draw->actionCamY = kCamY;
  }

  // Empty when the screen shows reference frame `index` at (left, top), each of its pixels as a
  // `scale` x `scale` block; else the pixel that differs most.
  std::string Mismatch(int index, int left, int top, int scale) const {
    const std::vector<uint8_t>& rgb = reference_.frames[static_cast<size_t>(index)];
    int worst = -1, worstX = 0, worstY = 0;
    uint32_t worstShown = 0;
    for (int y = 0; y < reference_.height; ++y) {
      for (int x = 0; x < reference_.width; ++x) {
        const uint32_t shown = Px(kPrimary, left + x * scale, top + y * scale);
        const uint8_t* want = &rgb[(static_cast<size_t>(y) * reference_.width + x) * 3];
        const int difference = std::max({std::abs(static_cast<int>(shown >> 16 & 255) - want[0]),
                                         std::abs(static_cast<int>(shown >> 8 & 255) - want[1]),
                                         std::abs(static_cast<int>(shown & 255) - want[2])});
        if (difference > worst) {
          worst = difference;
          worstX = x;
          worstY = y;
          worstShown = shown;
        }
      }
    }
    if (worst <= kConversionLoss) return {};
    const uint8_t* want = &rgb[(static_cast<size_t>(worstY) * reference_.width + worstX) * 3];
    return "frame " + std::to_string(index) + " at (" + std::to_string(worstX) + "," + std::to_string(worstY) +
           ") shows " + std::to_string(worstShown >> 16 & 255) + "," + std::to_string(worstShown >> 8 & 255) + "," +
           std::to_string(worstShown & 255) + " where FFmpeg decodes " + std::to_string(want[0]) + "," +
           std::to_string(want[1]) + "," + std::to_string(want[2]);
  }

  ffmpegvideo::DecodedVideo reference_;
};

TEST_P(ShippedVideoTest, EveryPictureShownFromTheFirstStepIsFfmpegsDecodeOfThatFrame) {
  const int count = static_cast<int>(reference_.frames.size());
  const bool intro = GetParam().intro;
  ASSERT_EQ(draw->CreateAviSurface((std::string("data\\") + GetParam().file).c_str(), intro ? 0 : 1), 1);
  ASSERT_FALSE(draw->avi->Failed());
  // The intro shows frames 1 to its last once; the bomb goes on past its loop back to frame 0.
  const int pictures = intro ? count - 1 : count + 2;
  int shown = 0;
  for (int step = 0; step < kLongEnough && shown < pictures; ++step) {
    const uint32_t before = draw->lastVideoFrameTime;
    if (intro) {
      ASSERT_EQ(draw->StepVideoOnScreen(), 1) << "ended after " << shown << " pictures";
    } else {
      draw->StepVideoInActionCam();
    }
    if (draw->lastVideoFrameTime == before) continue;  // not yet due: nothing drawn
    ++shown;
    const int frame = shown % count;
    ASSERT_EQ(intro ? Mismatch(frame, 0, kBandTop, 2) : Mismatch(frame, kCamX, kCamY, 1), "")
        << "picture " << shown;
  }
  EXPECT_EQ(shown, pictures);
  if (intro) {
    int step = 0;
    while (draw->StepVideoOnScreen() && step < kLongEnough) ++step;
    EXPECT_EQ(Mismatch(count - 1, 0, kBandTop, 2), "") << "the last picture stays";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedVideoTest,
                         ::testing::Values(ShippedCase{"data016.avi", true, 32}, ShippedCase{"data016.avi", true, 24},
                                           ShippedCase{"data000.avi", false, 32},
                                           ShippedCase{"data000.avi", false, 24}),
                         CaseName);

}  // namespace
