// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics object's video: the intro in the screen band, the bomb video in the action camera,
// the 50 ms pacing on the virtual clock, replacing and releasing the video, and the camera overlay.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "graphics/draw.h"
#include "platform/core/core_test_mode.h"
#include "unit/logged_fixture.h"
#include "unit/video_fixture.h"
#include "video/avi_surface.h"

using namespace videofixture;

namespace {

// Exercises CDraw's video playback: creating and replacing a video, stepping it into the screen
// band or the action camera, and drawing an overlay on top. A test writes a clip, hands its path
// to CreateAviSurface, steps, and reads back from the surface which frame is showing. Some tests
// advance the virtual clock by hand; the polling loops do not, and rely on time passing while they
// call the step methods.
constexpr int kW = 16, kH = 12, kFrames = 5;
constexpr RECT kBand{0, 140, 640, 340};
constexpr int kCamX = 300, kCamY = 50;
constexpr RECT kCam{kCamX, kCamY, kCamX + kActionCamW, kCamY + kActionCamH};
constexpr uint32_t kPaint = 0x00204060;
constexpr int kLongEnough = 200000;  // polls before a loop that should have ended is given up

// Paints the screen and the back buffer in kPaint so that untouched pixels can be told from video.
// The camera position is set here from the same numbers as kCam, the rectangle the tests read
// back.
class PlaybackTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    draw_ = std::make_unique<CDraw>(0);
    ASSERT_EQ(draw_->InitDisplay(), 1);
    draw_->actionCamX = kCamX;
    draw_->actionCamY = kCamY;
    Paint(kPrimary, nullptr, kPaint);
    Paint(kBackBuffer, nullptr, kPaint);
  }
  void TearDown() override {
    draw_.reset();
    LoggedTest::TearDown();
  }
  // A null rect fills the whole surface. A failed assertion leaves only this helper, not the
  // caller, and it needs the return type to be void.
  void Paint(SurfaceId id, RECT* rect, uint32_t colour) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    ASSERT_EQ(draw_->surfaces[id]->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  }
  // Which frame of a quadrant video the rectangle shows (the colours repeat every 8), -1 for none.
  int FrameShown(SurfaceId id, RECT rect, int tolerance = 8) {
    // The lowest matching index wins, and a ninth frame, index 8, would be reported as 0, so clips
    // read back this way should stay within 8 frames.
    for (int index = 0; index < 8; ++index)
      if (QuadrantMismatch(draw_->surfaces[id], rect, index, tolerance).empty()) return index;
    return -1;
  }
  IDirectDrawSurface* Primary() { return draw_->surfaces[kPrimary]; }

  testmode::Scope testMode_;
  std::unique_ptr<CDraw> draw_;
};

struct Shown {
  int frame;
  uint32_t time;
};

// Runs the intro's loop until StepVideoOnScreen reports the end; the pictures in the band and when.
std::vector<Shown> PlayIntro(CDraw& draw, const std::function<int(RECT)>& frameShown) {
  std::vector<Shown> shown;
  // Only changes from what the band already shows are recorded, each with the time at which a poll
  // first saw it.
  int last = frameShown(kBand);
  for (int i = 0; i < kLongEnough && draw.StepVideoOnScreen(); ++i) {
    const int now = frameShown(kBand);
    if (now != last) shown.push_back({now, testmode::Now()});
    last = now;
  }
  return shown;
}

class IntroPacingTest : public PlaybackTest, public ::testing::WithParamInterface<int> {};

// Files stored at 10, 15 and 25 frames per second would ask for 100, 67 and 40 ms, all outside the
// accepted 50 to 60 ms, so pacing by the file would fail each time. Frame 0 is skipped: 5 frames
// give pictures 1 to 4.
TEST_P(IntroPacingTest, FramesComeEvery50MsWhateverTheStoredRateAndTheLastOneStays) {
  WriteVideo("data/data016.avi", AviCodec::kMicrosoftVideo1, kW, kH, GetParam(), QuadrantFrames(kW, kH, kFrames));
  const uint32_t created = testmode::Now();
  ASSERT_EQ(draw_->CreateAviSurface("data\\data016.avi", 0), 1);
  const std::vector<Shown> shown = PlayIntro(*draw_, [this](RECT r) { return FrameShown(kPrimary, r); });
  ASSERT_EQ(shown.size(), static_cast<size_t>(kFrames - 1)) << "n - 1 pictures";
  uint32_t previous = created;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].frame, static_cast<int>(i) + 1);
    const uint32_t gap = shown[i].time - previous;
    EXPECT_GE(gap, static_cast<uint32_t>(kVideoStepMs)) << "picture " << i;
    EXPECT_LE(gap, static_cast<uint32_t>(kVideoStepMs) + 10) << "picture " << i << ": paced by the step, not the file";
    previous = shown[i].time;
  }
  EXPECT_EQ(FrameShown(kPrimary, kBand), kFrames - 1);
  EXPECT_EQ(Primary()->PixelAt(0, 139), kPaint);
  EXPECT_EQ(Primary()->PixelAt(639, 340), kPaint);
  draw_->ReleaseAviSurface();
}

INSTANTIATE_TEST_SUITE_P(StoredRates, IntroPacingTest, ::testing::Values(10, 15, 25));

TEST_F(PlaybackTest, CreationIsLoggedAndStartsThePacingClock) {
  WriteVideo("data/data016.avi", AviCodec::kRawDib, kW, kH, 15, QuadrantFrames(kW, kH, 2));
  const size_t mark = Mark();
  // Moves the clock on first, so that a lastVideoFrameTime left over from set-up would fall below
  // the time read next.
  testmode::AdvanceClock(1000);
  const uint32_t before = testmode::Now();
  ASSERT_EQ(draw_->CreateAviSurface("data\\data016.avi", 0), 1);
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"About to create avi surface"});
  ASSERT_NE(draw_->avi, nullptr);
  EXPECT_GE(draw_->lastVideoFrameTime, before);
  EXPECT_LT(draw_->lastVideoFrameTime, before + 5);
}

// Having no video does not count as finished: StepVideoOnScreen answers 1 even after 100 ms, when
// a step would be due.
TEST_F(PlaybackTest, WithoutAVideoNothingIsSteppedOrDrawnAndReleaseDoesNothing) {
  EXPECT_EQ(draw_->StepVideoOnScreen(), 1);
  testmode::AdvanceClock(100);
  EXPECT_EQ(draw_->StepVideoOnScreen(), 1);
  draw_->StepVideoInActionCam();
  EXPECT_EQ(Primary()->PixelAt(320, 240), kPaint);
  EXPECT_EQ(Primary()->PixelAt(kCamX + 5, kCamY + 5), kPaint);
  draw_->ReleaseAviSurface();
  draw_->ReleaseAviSurface();
  EXPECT_EQ(draw_->avi, nullptr);
}

TEST_F(PlaybackTest, ReleaseDestroysTheVideoOnceAndForAll) {
  WriteVideo("data/data000.avi", AviCodec::kCinepak, kW, kH, 15, QuadrantFrames(kW, kH, 3));
  const int inits = AVIFileInitCount();
  ASSERT_EQ(draw_->CreateAviSurface("data\\data000.avi", 1), 1);
  EXPECT_EQ(AVIFileInitCount(), inits + 1);
  draw_->ReleaseAviSurface();
  EXPECT_EQ(draw_->avi, nullptr);
  EXPECT_EQ(AVIFileInitCount(), inits);
  draw_->ReleaseAviSurface();
  EXPECT_EQ(AVIFileInitCount(), inits);
}

// CreateAviSurface returns 1 although the file is missing, so its result does not tell whether
// there is a picture. The end is reported only when a step falls due, 50 to 60 ms after creation,
// and that is what stops the loop.
TEST_F(PlaybackTest, MissingIntroEndsAtTheFirstDueStepWithoutDrawing) {
  const size_t mark = Mark();
  const uint32_t created = testmode::Now();
  ASSERT_EQ(draw_->CreateAviSurface("data\\data016.avi", 0), 1) << "the failed video still exists";
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"About to create avi surface", "AVI file not found. data\\data016.avi"}));
  int steps = 0;
  while (draw_->StepVideoOnScreen() && steps < kLongEnough) ++steps;
  EXPECT_GE(testmode::Now() - created, static_cast<uint32_t>(kVideoStepMs));
  EXPECT_LE(testmode::Now() - created, static_cast<uint32_t>(kVideoStepMs) + 10);
  EXPECT_EQ(Primary()->PixelAt(320, 240), kPaint);
  draw_->ReleaseAviSurface();
}

// Steps the camera until `count` new pictures have reached the screen; the frames they showed.
std::vector<int> WatchCamera(int count, const std::function<int()>& frameShown, const std::function<void()>& step) {
  // If the pictures do not come, the loop gives up and returns a shorter list, which fails the
  // caller's comparison instead of hanging the run.
  std::vector<int> frames;
  int last = frameShown();
  for (int i = 0; i < kLongEnough && static_cast<int>(frames.size()) < count; ++i) {
    step();
    const int now = frameShown();
    if (now != last) frames.push_back(now);
    last = now;
  }
  return frames;
}

// Eleven pictures cover two full loops and one more: frame 1 comes first, and frame 0 is the fifth
// and the tenth. The probes just left of, right of and below the camera show that nothing spills
// over there.
TEST_F(PlaybackTest, BombVideoLoopsInTheActionCameraAndReachesTheScreen) {
  WriteVideo("data/data000.avi", AviCodec::kCinepak, kActionCamW, kActionCamH, 15,
             QuadrantFrames(kActionCamW, kActionCamH, kFrames));
  ASSERT_EQ(draw_->CreateAviSurface("data\\data000.avi", 1), 1);
  const auto onScreen = [this] { return FrameShown(kPrimary, kCam, 40); };
  const std::vector<int> frames = WatchCamera(2 * kFrames + 1, onScreen, [this] { draw_->StepVideoInActionCam(); });
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
  EXPECT_EQ(FrameShown(kBackBuffer, kCam, 40), 1) << "composed in the back buffer";
  EXPECT_EQ(Primary()->PixelAt(kCamX - 1, kCamY), kPaint);
  EXPECT_EQ(Primary()->PixelAt(kCamX + kActionCamW, kCamY), kPaint);
  EXPECT_EQ(Primary()->PixelAt(kCamX, kCamY + kActionCamH), kPaint);
}

// Frame 1 of the new video reads as 4, while the old one would have gone on to 2, so the picture
// tells which is playing. The shift by 3 gives indices 3 to 7, still below the repeat at 8.
TEST_F(PlaybackTest, ANewVideoTakesThePlaceOfOneStillPresent) {
  WriteVideo("data/data000.avi", AviCodec::kRawDib, kActionCamW, kActionCamH, 15,
             QuadrantFrames(kActionCamW, kActionCamH, kFrames));
  // The second video's frame k looks like the first one's frame k + 3.
  std::vector<std::vector<uint8_t>> shifted;
  for (int i = 0; i < kFrames; ++i) shifted.push_back(QuadrantFrame(kActionCamW, kActionCamH, i + 3));
  WriteVideo("data/other.avi", AviCodec::kRawDib, kActionCamW, kActionCamH, 15, shifted);
  const int inits = AVIFileInitCount();
  ASSERT_EQ(draw_->CreateAviSurface("data\\data000.avi", 1), 1);
  testmode::AdvanceClock(kVideoStepMs);
  draw_->StepVideoInActionCam();
  ASSERT_EQ(FrameShown(kPrimary, kCam, 0), 1);
  ASSERT_EQ(draw_->CreateAviSurface("data\\other.avi", 1), 1);
  EXPECT_EQ(AVIFileInitCount(), inits + 1) << "the old video was destroyed";
  // Creation restarts the pacing clock, so the new video needs a whole step of its own before it
  // is due.
  testmode::AdvanceClock(kVideoStepMs);
  draw_->StepVideoInActionCam();
  EXPECT_EQ(FrameShown(kPrimary, kCam, 0), 4) << "the new video's frame 1";
}

// The static surface is filled with kKey, which the overlay copy leaves out, except for a 10 x 10
// mark at offset (10, 10) of overlay 7. On the camera the mark covers offset (15, 15), where
// MarkOnScreen looks, while offset (2, 2) shows what lies beneath.
class CamOverlayTest : public PlaybackTest {
 protected:
  static constexpr uint32_t kKey = 0x00FF00FF, kMark = 0x00FFFFFF;
  static constexpr int kOverlay = 7;  // row at y 240, x = 128 * 2
  void SetUp() override {
    PlaybackTest::SetUp();
    Paint(kStatic, nullptr, kKey);
    RECT mark{256 + 10, 240 + 10, 256 + 20, 240 + 20};
    Paint(kStatic, &mark, kMark);
  }
  bool MarkOnScreen() { return Primary()->PixelAt(kCamX + 15, kCamY + 15) == kMark; }
};

// The overlay is drawn on every call, but the video moves on only when 50 ms have passed. The
// first call comes too early and shows the black picture of a new video; the third follows with no
// clock advance and must repeat frame 1.
TEST_F(CamOverlayTest, OverlayLiesOverTheVideoAndTheVideoStepsOnlyWhenDue) {
  WriteVideo("data/data000.avi", AviCodec::kRawDib, kActionCamW, kActionCamH, 15,
             QuadrantFrames(kActionCamW, kActionCamH, kFrames));
  ASSERT_EQ(draw_->CreateAviSurface("data\\data000.avi", 1), 1);
  draw_->DrawCamOverlayOnVideo(kOverlay);
  EXPECT_TRUE(MarkOnScreen());
  EXPECT_TRUE(Near(PixelColour(Primary(), kCamX + 2, kCamY + 2), Rgb{0, 0, 0}, 0)) << "not yet due: no frame decoded";
  testmode::AdvanceClock(kVideoStepMs);
  draw_->DrawCamOverlayOnVideo(kOverlay);
  EXPECT_EQ(FrameShown(kPrimary, kCam, 0), 1);
  EXPECT_TRUE(MarkOnScreen());
  draw_->DrawCamOverlayOnVideo(kOverlay);
  EXPECT_EQ(FrameShown(kPrimary, kCam, 0), 1) << "called again at once: same frame";
  testmode::AdvanceClock(kVideoStepMs);
  draw_->DrawCamOverlayOnVideo(kOverlay);
  EXPECT_EQ(FrameShown(kPrimary, kCam, 0), 2);
}

// The overlay still has to reach the screen when there is no video, so drawing it must not depend
// on a video step.
TEST_F(CamOverlayTest, WithoutAVideoOnlyTheOverlayIsDrawn) {
  draw_->DrawCamOverlayOnVideo(kOverlay);
  EXPECT_TRUE(MarkOnScreen());
  EXPECT_EQ(Primary()->PixelAt(kCamX + 2, kCamY + 2), kPaint) << "key pixels let the back buffer through";
}

}  // namespace
