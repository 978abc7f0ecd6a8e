// SPDX-License-Identifier: GPL-2.0-or-later
// CAviSurface on the headless display: stepping, looping, upright copies, stretching, the header's
// numbers, failed objects, locks, colour keys and the timer-driven mode.
#include "video/avi_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/display/display_headless.h"
#include "platform/core/core_test_mode.h"
#include "unit/logged_fixture.h"
#include "unit/video_fixture.h"

using namespace videofixture;

namespace {

// Drives CAviSurface through small generated AVI files and checks the pixels it copies onto a
// headless display. A test writes a clip with recognisable frames, may patch a header field to
// provoke a case, then opens, steps and copies the video and compares the target with the source
// frame of that index. NextFrame answers 1 after a step, 0 when a video without loop has ended or
// the object has failed, and -1 once it has been stopped. Tests hold the video in a local, so it
// is destroyed before TearDown drops the display whose device it was given.
constexpr int kW = 16, kH = 12, kFrames = 5, kFps = 15;
constexpr RECT kFrameAtOrigin{0, 0, kW, kH};
constexpr uint32_t kBackground = 0x00123456;

// The display's depth comes from bits_, so a derived fixture has to set it before calling this
// SetUp; a later change has no effect. The target is painted with kBackground, and a pixel still
// holding that colour counts as not drawn on.
class VideoSurfaceTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    display_ = std::make_unique<Display>(bits_);
    ASSERT_NE(display_->target, nullptr);
    display_->Fill(kBackground);
  }
  void TearDown() override {
    display_.reset();
    LoggedTest::TearDown();
  }
  std::unique_ptr<CAviSurface> Open(const char* gameName, int loop) {
    return std::make_unique<CAviSurface>(gameName, display_->device, loop);
  }
  IDirectDrawSurface* Target() { return display_->target; }
  // What a frame copied to the origin shows, checked against frame `index`.
  std::string ShownAtOrigin(CAviSurface& video, int index, int tolerance) {
    // The expectation does not end the helper: after a failed copy the target is still compared.
    // An empty result means a match within the tolerance.
    EXPECT_EQ(video.BltFastTo(0, 0, Target()), DD_OK);
    return QuadrantMismatch(Target(), kFrameAtOrigin, index, tolerance);
  }

  int bits_ = 32;
  testmode::Scope testMode_;
  std::unique_ptr<Display> display_;
};

struct PlayCase {
  CodecCase codec;
  int bits;
};
std::string PlayCaseName(const ::testing::TestParamInfo<PlayCase>& info) {
  return std::string(info.param.codec.name) + "_" + std::to_string(info.param.bits);
}
std::vector<PlayCase> AllPlayCases() {
  std::vector<PlayCase> cases;
  for (const CodecCase& c : kCodecs)
    for (int bits : {24, 32}) cases.push_back({c, bits});
  return cases;
}

class VideoStepTest : public VideoSurfaceTest, public ::testing::WithParamInterface<PlayCase> {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which builds the display from bits_.
    bits_ = GetParam().bits;
    VideoSurfaceTest::SetUp();
    WriteVideo("data/clip.avi", GetParam().codec.codec, kW, kH, kFps, QuadrantFrames(kW, kH, kFrames));
  }
  int Tolerance() const { return GetParam().codec.tolerance; }
};

// A fresh video holds a black picture and its first step goes straight to frame 1, so frame 0 is
// not shown without looping. With 5 frames, steps 1 to 4 return 1 and the fifth returns 0, leaving
// frame 4 on the surface.
TEST_P(VideoStepTest, ShowsBlackThenFramesOneToLastThenReportsTheEnd) {
  auto video = Open("data\\clip.avi", 0);
  ASSERT_FALSE(video->Failed());
  EXPECT_EQ(video->FrameCount(), kFrames);
  EXPECT_EQ(video->BltFastTo(0, 0, Target()), DD_OK);
  EXPECT_TRUE(Near(PixelColour(Target(), 2, 2), Rgb{0, 0, 0}, 0)) << "nothing decoded yet";
  for (int step = 1; step < kFrames; ++step) {
    ASSERT_EQ(video->NextFrame(), 1) << "step " << step;
    EXPECT_EQ(ShownAtOrigin(*video, step, Tolerance()), "") << "step " << step;
  }
  EXPECT_EQ(video->NextFrame(), 0);
  EXPECT_EQ(ShownAtOrigin(*video, kFrames - 1, Tolerance()), "") << "the last frame stays";
  EXPECT_EQ(video->NextFrame(), 0) << "asked again, still ended";
}

// Eleven steps pass the end twice: steps 5 and 10 show frame 0, and step 11 shows frame 1 again.
TEST_P(VideoStepTest, LoopingShowsFrameZeroAtStepNAndNeverEnds) {
  auto video = Open("data\\clip.avi", 1);
  for (int step = 1; step <= 2 * kFrames + 1; ++step) {
    ASSERT_EQ(video->NextFrame(), 1) << "step " << step;
    EXPECT_EQ(ShownAtOrigin(*video, step % kFrames, Tolerance()), "") << "step " << step;
  }
}

// Stored as the encoders store them, a key frame now and then and inter frames between: the game's
// first step (frame 1) and every one after it show the whole picture.
TEST_P(VideoStepTest, InterFramesShowWholeFromTheFirstStepOnAndAcrossTheLoop) {
  // Fourteen frames and 16 steps: step 14 wraps to frame 0 and step 16 shows frame 2, so inter
  // frames are decoded after the jump back too. Frame 1 is asked for first, although it may build
  // on a frame 0 that was never requested.
  constexpr int w = 32, h = 24, count = 14, side = 8;
  WriteVideo("data/inter.avi", GetParam().codec.codec, w, h, kFps, MovingSquareFrames(w, h, count, side));
  auto video = Open("data\\inter.avi", 1);
  const auto shown = [this](int x, int y) { return PixelColour(Target(), x, y); };
  for (int step = 1; step <= count + 2; ++step) {
    ASSERT_EQ(video->NextFrame(), 1);
    ASSERT_EQ(video->BltFastTo(0, 0, Target()), DD_OK);
    EXPECT_EQ(MovingSquareMismatch(shown, w, h, side, step % count, Tolerance()), "") << "step " << step;
  }
}

// The 16 x 12 frame grows to 640 x 200. The right and bottom edges of a RECT are exclusive, so row
// 339 is the last one drawn and rows 139 and 340 must keep the background.
TEST_P(VideoStepTest, StretchedIntoTheScreenBandFillsItAndNothingElse) {
  auto video = Open("data\\clip.avi", 0);
  ASSERT_EQ(video->NextFrame(), 1);
  RECT band{0, 140, 640, 340};
  ASSERT_EQ(video->BltTo(&band, Target()), DD_OK);
  EXPECT_EQ(QuadrantMismatch(Target(), band, 1, Tolerance()), "");
  for (int x : {0, 639}) {
    EXPECT_EQ(Target()->PixelAt(x, 139), kBackground) << x;
    EXPECT_EQ(Target()->PixelAt(x, 340), kBackground) << x;
  }
  EXPECT_TRUE(Near(PixelColour(Target(), 0, 140), QuadrantColour(1, 0), Tolerance() + 30));
  EXPECT_TRUE(Near(PixelColour(Target(), 639, 339), QuadrantColour(1, 3), Tolerance() + 30));
}

// A smooth picture, so lossy codecs can keep close to it everywhere.
std::vector<std::vector<uint8_t>> SmoothFrames(int width, int height, int count) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bgr;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        bgr.push_back(static_cast<uint8_t>(40 + i * 50));
        bgr.push_back(static_cast<uint8_t>(y * 255 / height));
        bgr.push_back(static_cast<uint8_t>(x * 255 / width));
      }
    frames.push_back(bgr);
  }
  return frames;
}

// Compares all 128 x 120 pixels channel by channel. The mean catches a general drift and the worst
// error a single bad spot: a codec tolerance of 8 gives limits of 4.5 and 17, a tolerance of 0
// gives 0.5 and 1.
TEST_P(VideoStepTest, EveryPixelOfACameraSizedFrameMatchesTheSourceWithinTheCodecsLoss) {
  constexpr int w = 128, h = 120, x0 = 300, y0 = 50;
  const auto frames = SmoothFrames(w, h, 3);
  WriteVideo("data/smooth.avi", GetParam().codec.codec, w, h, kFps, frames);
  auto video = Open("data\\smooth.avi", 0);
  for (int step = 1; step < 3; ++step) {
    ASSERT_EQ(video->NextFrame(), 1);
    ASSERT_EQ(video->BltFastTo(x0, y0, Target()), DD_OK);
    long total = 0;
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* want = &frames[step][(static_cast<size_t>(y) * w + x) * 3];
        const Rgb got = PixelColour(Target(), x0 + x, y0 + y);
        for (int d : {std::abs(got.b - want[0]), std::abs(got.g - want[1]), std::abs(got.r - want[2])}) {
          total += d;
          worst = std::max(worst, d);
        }
      }
    const double mean = static_cast<double>(total) / (w * h * 3);
    EXPECT_LE(mean, GetParam().codec.tolerance / 2.0 + 0.5) << "frame " << step;
    EXPECT_LE(worst, 2 * GetParam().codec.tolerance + 1) << "frame " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoStepTest, ::testing::ValuesIn(AllPlayCases()), PlayCaseName);

class VideoGeometryTest : public VideoSurfaceTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    bits_ = GetParam();
    VideoSurfaceTest::SetUp();
  }
};

TEST_P(VideoGeometryTest, OddWidthFramesAreCopiedUprightAndUnskewed) {
  // At 24 bits a row of 13 pixels takes 39 bytes, which a DIB pads to 40, so code that ignored the
  // padding would slant the picture. Raw frames lose nothing, hence the exact comparison.
  constexpr int w = 13, h = 7, x0 = 5, y0 = 3;
  WriteVideo("data/odd.avi", AviCodec::kRawDib, w, h, kFps, GradientFrames(w, h, 3));
  auto video = Open("data\\odd.avi", 0);
  ASSERT_FALSE(video->Failed());
  const BITMAPV4HEADER* out = video->OutputFormat();
  EXPECT_EQ(out->info.biSize, 108u);
  EXPECT_EQ(out->info.biBitCount, GetParam());
  EXPECT_EQ(out->info.biCompression, GetParam() == 24 ? BI_RGB : BI_BITFIELDS);
  // The expected width is rounded up from 13 to 16 pixels: 16 * 7 * 3 = 336 bytes at 24 bits and
  // 448 at 32.
  EXPECT_EQ(out->info.biSizeImage, static_cast<uint32_t>(16 * h * GetParam() / 8));
  EXPECT_EQ(out->bV4RedMask, 0xFF0000u);
  for (int step = 1; step <= 2; ++step) {
    ASSERT_EQ(video->NextFrame(), 1);
    ASSERT_EQ(video->BltFastTo(x0, y0, Target()), DD_OK);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb got = PixelColour(Target(), x0 + x, y0 + y), want = GradientColour(step, x, y);
        ASSERT_TRUE(Near(got, want, 0)) << "frame " << step << " pixel " << x << "," << y << " shows " << Show(got)
                                        << ", wants " << Show(want);
      }
    // Pixels (18, 3) and (5, 10) are the first ones right of and below the copy: neither the three
    // extra columns nor a further row may reach the target.
    EXPECT_EQ(Target()->PixelAt(x0 + w, y0), kBackground);
    EXPECT_EQ(Target()->PixelAt(x0, y0 + h), kBackground);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, VideoGeometryTest, ::testing::Values(24, 32));

struct PeriodCase {
  uint32_t scale, rate, period;
};

// A frame lasts scale / rate seconds: 1/15 is 66.67 ms and gives 67, 1001/30000 is 33.37 ms and
// gives 33. With a rate of 0 the video still opens and reports a period of 0.
TEST_F(VideoSurfaceTest, FramePeriodIsTheFrameDurationRoundedToTheNearestMillisecond) {
  const PeriodCase cases[] = {{1, 15, 67},  {1, 25, 40},       {1, 10, 100}, {1, 24, 42}, {1, 30, 33},
                              {1, 1, 1000}, {1001, 30000, 33}, {2, 3, 667},  {1, 0, 0}};
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kFps, QuadrantFrames(kW, kH, 2));
  for (const PeriodCase& c : cases) {
    PatchChunk("data/clip.avi", "strh", kStrhScale, c.scale);
    PatchChunk("data/clip.avi", "strh", kStrhRate, c.rate);
    auto video = Open("data\\clip.avi", 0);
    ASSERT_FALSE(video->Failed()) << c.scale << "/" << c.rate;
    EXPECT_EQ(video->FramePeriod(), c.period) << c.scale << "/" << c.rate;
  }
}

// With a rate of 0 there is no period to run a timer at, so Start returns 0. The refused Start
// also ends stepping by hand: NextFrame worked before it and answers -1 afterwards.
TEST_F(VideoSurfaceTest, VideoWithoutFrameRateCannotBeStartedButStepsByHand) {
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
  PatchChunk("data/clip.avi", "strh", kStrhRate, 0);
  auto video = Open("data\\clip.avi", 1);
  EXPECT_EQ(video->NextFrame(), 1);
  EXPECT_EQ(ShownAtOrigin(*video, 1, 0), "");
  EXPECT_EQ(video->Start(), 0);
  EXPECT_EQ(video->NextFrame(), -1);
}

// The fallback is 16 * 12 pixels times the stored depth: 576 bytes at 24 bits for raw frames and
// Cinepak, 384 at 16 bits for Microsoft Video 1.
TEST_F(VideoSurfaceTest, NoSuggestedBufferSizeMeansAWholeFrameAtTheInputDepth) {
  struct Case {
    AviCodec codec;
    uint32_t bytes;  // width x height x the stored bits per pixel / 8
  } cases[] = {
      {AviCodec::kRawDib, kW * kH * 3}, {AviCodec::kMicrosoftVideo1, kW * kH * 2}, {AviCodec::kCinepak, kW * kH * 3}};
  for (const Case& c : cases) {
    WriteVideo("data/clip.avi", c.codec, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
    PatchChunk("data/clip.avi", "strh", kStrhSuggested, 0);
    auto video = Open("data\\clip.avi", 0);
    EXPECT_EQ(video->StreamInfo().dwSuggestedBufferSize, 0u);
    EXPECT_EQ(video->CompressedBufferSize(), c.bytes);
    ASSERT_EQ(video->NextFrame(), 1);
    EXPECT_EQ(ShownAtOrigin(*video, 1, 40), "") << static_cast<int>(c.codec);
  }
}

// Everything a failed object is asked must come back harmless, and it must draw nothing.
void ExpectHarmless(CAviSurface& video, IDirectDrawSurface* target) {
  // NextFrame gives 0 here, not the -1 of a stopped video, so a playback loop ends as if the clip
  // were over. The probes at (0, 0) and (320, 240) lie where BltFastTo and BltTo would have drawn.
  EXPECT_TRUE(video.Failed());
  EXPECT_EQ(video.NextFrame(), 0) << "a failed video is over at once";
  EXPECT_EQ(video.NextFrame(), 0);
  EXPECT_EQ(video.DecodeFrame(0), 0);
  EXPECT_EQ(video.BltFastTo(0, 0, target), kNoVideoSurface);
  RECT band{0, 140, 640, 340};
  EXPECT_EQ(video.BltTo(&band, target), kNoVideoSurface);
  EXPECT_EQ(video.SetSourceColorKey(0), kNoVideoSurface);
  EXPECT_EQ(video.Start(), 0);
  EXPECT_EQ(video.Stop(), 1);
  EXPECT_EQ(target->PixelAt(0, 0), kBackground);
  EXPECT_EQ(target->PixelAt(320, 240), kBackground);
}

TEST_F(VideoSurfaceTest, MissingFileIsLoggedAndTheObjectTouchesNothing) {
  const int creations = displaytest::SurfaceCreations();
  const size_t mark = Mark();
  auto video = Open("data\\nothere.avi", 0);
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"AVI file not found. data\\nothere.avi"});
  EXPECT_EQ(displaytest::SurfaceCreations(), creations) << "no surface for a file that is not there";
  EXPECT_EQ(video->VideoSurface(), nullptr);
  ExpectHarmless(*video, Target());
}

struct InitFailureCase {
  const char* name;
  std::function<void(const std::string& path)> spoil;
};

// A set-up that fails midway has to undo its earlier steps: no surface may remain, and the AVIFile
// count must be back once the object is destroyed. The clip is written anew each round because
// spoil may change it.
TEST_F(VideoSurfaceTest, SetUpFailuresAreLoggedAndReleaseEverything) {
  const InitFailureCase cases[] = {
      {"codec nobody decodes",
       [](const std::string& path) {
         PatchChunk(path, "strf", kStrfCompression, MakeFourCC('Q', 'Q', 'Q', 'Q'));
         PatchChunk(path, "strh", kStrhHandler, MakeFourCC('Q', 'Q', 'Q', 'Q'));
       }},
      {"frame size of zero", [](const std::string& path) { PatchChunk(path, "strf", 4, 0); }},
      {"top-down frames", [](const std::string& path) { PatchChunk(path, "strf", 8, static_cast<uint32_t>(-kH)); }},
      {"absurd buffer size", [](const std::string& path) { PatchChunk(path, "strh", kStrhSuggested, 0x7FFFFFFF); }},
      {"absurd frame size",
       [](const std::string& path) {
         // Offsets 4 and 8 of the format chunk are biWidth and biHeight. 40000 x 40000 pixels at
         // 24 bits need 4.8 billion bytes, more than a 32-bit size can hold.
         PatchChunk(path, "strf", 4, 40000);
         PatchChunk(path, "strf", 8, 40000);
       }},
      {"largest frame width", [](const std::string& path) { PatchChunk(path, "strf", 4, 0x7FFFFFFF); }},
      {"surface refused",
       [](const std::string&) { displaytest::FailSurfaceCreation(displaytest::SurfaceCreations() + 1); }},
  };
  const int inits = AVIFileInitCount();
  for (const InitFailureCase& c : cases) {
    WriteVideo("data/clip.avi", AviCodec::kCinepak, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
    // Runs right before Open, because the last case counts the surfaces made so far and refuses
    // the very next one.
    c.spoil("data/clip.avi");
    const size_t mark = Mark();
    auto video = Open("data\\clip.avi", 1);
    EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"AVI Init failed"}) << c.name;
    EXPECT_EQ(video->VideoSurface(), nullptr) << c.name;
    ExpectHarmless(*video, Target());
    video.reset();
    EXPECT_EQ(AVIFileInitCount(), inits) << c.name;
  }
}

// Two steps reach frame 2 and Stop freezes it there. Stopping again also returns 1, and a direct
// DecodeFrame(4) must leave the picture alone.
TEST_F(VideoSurfaceTest, StoppedVideoNoLongerStepsButStillShowsItsLastFrame) {
  WriteVideo("data/clip.avi", AviCodec::kMicrosoftVideo1, kW, kH, kFps, QuadrantFrames(kW, kH, kFrames));
  auto video = Open("data\\clip.avi", 1);
  ASSERT_EQ(video->NextFrame(), 1);
  ASSERT_EQ(video->NextFrame(), 1);
  EXPECT_EQ(video->Stop(), 1);
  EXPECT_EQ(video->Stop(), 1);
  EXPECT_EQ(video->NextFrame(), -1);
  EXPECT_EQ(video->CurrentFrame(), 2);
  video->DecodeFrame(4);
  EXPECT_EQ(ShownAtOrigin(*video, 2, 8), "");
}

// The copy needs a lock on the video's own surface. When that fails, the error is passed on and
// the target stays as it was; only one lock is made to fail, so the same frame comes through next
// time.
TEST_F(VideoSurfaceTest, FailedLockDrawsNothingAndTheNextCopyWorks) {
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
  auto video = Open("data\\clip.avi", 0);
  ASSERT_EQ(video->NextFrame(), 1);
  displaytest::FailNextLock(video->VideoSurface());
  EXPECT_EQ(video->BltFastTo(0, 0, Target()), DDERR_GENERIC);
  EXPECT_EQ(Target()->PixelAt(2, 2), kBackground);
  EXPECT_EQ(ShownAtOrigin(*video, 1, 0), "");
}

// Raw frames keep the colour exact, which a match with the key needs. The plain copy is probed at
// the quadrant centres (4, 3) and (12, 3), the fourfold stretch at (116, 112) and (148, 136).
TEST_F(VideoSurfaceTest, ColourKeySkipsThatColourInBothCopies) {
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
  auto video = Open("data\\clip.avi", 0);
  ASSERT_EQ(video->NextFrame(), 1);
  const Rgb keyed = QuadrantColour(1, 0);
  const uint32_t key = static_cast<uint32_t>(keyed.r << 16 | keyed.g << 8 | keyed.b);
  EXPECT_EQ(video->SetSourceColorKey(key), DD_OK);
  EXPECT_EQ(video->BltFastTo(0, 0, Target()), DD_OK);
  EXPECT_EQ(Target()->PixelAt(kW / 4, kH / 4), kBackground) << "keyed quadrant lets the background through";
  EXPECT_TRUE(Near(PixelColour(Target(), 3 * kW / 4, kH / 4), QuadrantColour(1, 1), 0));
  RECT big{100, 100, 100 + 4 * kW, 100 + 4 * kH};
  EXPECT_EQ(video->BltTo(&big, Target()), DD_OK);
  EXPECT_EQ(Target()->PixelAt(100 + kW, 100 + kH), kBackground);
  EXPECT_TRUE(Near(PixelColour(Target(), 100 + 3 * kW, 100 + 3 * kH), QuadrantColour(1, 3), 0));
}

// The count is one higher while an object lives, even one whose file is missing, and drops as each
// loop round destroys its video.
TEST_F(VideoSurfaceTest, CreatingAndDestroyingLeavesTheFileServiceAsBefore) {
  WriteVideo("data/clip.avi", AviCodec::kCinepak, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
  const int before = AVIFileInitCount();
  for (const char* name : {"data\\clip.avi", "data\\nothere.avi", "data\\clip.avi"}) {
    auto video = Open(name, 0);
    EXPECT_EQ(AVIFileInitCount(), before + 1);
  }
  EXPECT_EQ(AVIFileInitCount(), before);
}

// Waits (in real time: the timer runs on its own thread) until the copied picture is frame `index`.
bool WaitForPicture(CAviSurface& video, IDirectDrawSurface* target, int index, int tolerance = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Copies anew on each pass because the timer changes the picture in between. A frame shown for 5
  // ms can be missed, so wait for one that comes round again or stays at the end. After 20 seconds
  // the answer is false instead of a hang.
  while (std::chrono::steady_clock::now() < deadline) {
    video.BltFastTo(0, 0, target);
    if (QuadrantMismatch(target, kFrameAtOrigin, index, tolerance).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

constexpr int kTimerFps = 200;  // a 5 ms frame period

// Frame 0 is awaited after frame 3, so it can only come from wrapping round. No step may follow
// once Stop has returned: the frame number is read again after 20 ms, which is four periods.
TEST_F(VideoSurfaceTest, StartedVideoStepsByItselfUntilStopped) {
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kTimerFps, QuadrantFrames(kW, kH, kFrames));
  auto video = Open("data\\clip.avi", 1);
  EXPECT_EQ(video->FramePeriod(), 5u);
  EXPECT_EQ(video->Start(), 1);
  EXPECT_TRUE(WaitForPicture(*video, Target(), 3));
  EXPECT_TRUE(WaitForPicture(*video, Target(), 0)) << "loops";
  EXPECT_EQ(video->Stop(), 1);
  const int32_t stoppedAt = video->CurrentFrame();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(video->CurrentFrame(), stoppedAt);
  EXPECT_EQ(video->NextFrame(), -1);
}

// Without looping the last frame stays on the surface, so polling cannot miss it.
TEST_F(VideoSurfaceTest, StartedVideoWithoutLoopStopsAtItsLastFrame) {
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kTimerFps, QuadrantFrames(kW, kH, kFrames));
  auto video = Open("data\\clip.avi", 0);
  EXPECT_EQ(video->Start(), 1);
  EXPECT_TRUE(WaitForPicture(*video, Target(), kFrames - 1));
  video->Stop();
  EXPECT_EQ(ShownAtOrigin(*video, kFrames - 1, 0), "");
}

// Each round calls Start twice with no Stop between, then waits for frame 2 to see that stepping
// goes on. The next round opens the same file right after a destruction with the timer active.
TEST_F(VideoSurfaceTest, StartedVideoIsSafeToRestartAndToDestroyWithoutStop) {
  WriteVideo("data/clip.avi", AviCodec::kMicrosoftVideo1, kW, kH, kTimerFps, QuadrantFrames(kW, kH, kFrames));
  for (int round = 0; round < 3; ++round) {
    auto video = Open("data\\clip.avi", 1);
    EXPECT_EQ(video->Start(), 1);
    EXPECT_EQ(video->Start(), 1) << "a second start replaces the timer";
    EXPECT_TRUE(WaitForPicture(*video, Target(), 2, 8));
    // Destroyed while its timer runs: the destructor cancels the timer first.
  }
}

}  // namespace
