// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of one video step: the game's own videos stepped onto the screen band against the 50 ms
// between steps, and each codec's step and seek on generated stripes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compare.h"
#include "graphics/draw.h"
#include "platform/display/display.h"
#include "platform/core/core_test_mode.h"
#include "video/avi_surface.h"
#include "writers/avi_writer.h"

namespace {

constexpr int kFrames = 30;

// Moving stripes, so delta codecs have something to code in every frame.
std::vector<std::vector<uint8_t>> StripeFrames(int width, int height) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < kFrames; ++i) {
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = static_cast<uint8_t>(((x + i * 4) / 8 % 2) * 200);
        p[1] = static_cast<uint8_t>(y * 2);
        p[2] = static_cast<uint8_t>(((y + i * 2) / 8 % 2) * 180 + 40);
      }
    frames.push_back(std::move(bgr));
  }
  return frames;
}

// A headless display, a target surface and one video on it.
struct Stage {
  testmode::Scope testMode;
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* target = nullptr;
  std::unique_ptr<CAviSurface> video;

  Stage(AviCodec codec, int width, int height) {
    DirectDrawCreate(nullptr, &device, nullptr);
    device->SetDisplayMode(640, 480, 32);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 640;
    desc.dwHeight = 480;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    device->CreateSurface(&desc, &target, nullptr);
    const std::string path = (std::filesystem::temp_directory_path() / "ombrix-video-bench.avi").string();
    WriteAviFile(path, codec, width, height, 15, StripeFrames(width, height));
    video = std::make_unique<CAviSurface>(path.c_str(), device, 1);
  }
  ~Stage() {
    video.reset();
    target->Release();
    device->Release();
  }
};

// One looping step as the game does it: the next frame decoded and copied to its place.
void BM_StepInOrder(benchmark::State& state) {
  const auto codec = static_cast<AviCodec>(state.range(0));
  const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
  Stage stage(codec, width, height);
  if (stage.video->Failed()) {
    state.SkipWithError("video did not set up");
    return;
  }
  for (auto _ : state) {
    stage.video->NextFrame();
    stage.video->BltFastTo(0, 0, stage.target);
  }
  state.SetItemsProcessed(state.iterations());
}

// Decoding frames out of order, each one a seek and, for an inter frame, the frames from the key frame
// before it: what stepping in order avoids.
void BM_DecodeWithSeeks(benchmark::State& state) {
  Stage stage(static_cast<AviCodec>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)));
  int frame = 0;
  for (auto _ : state) {
    frame = (frame + 7) % kFrames;
    stage.video->DecodeFrame(frame);
  }
  state.SetItemsProcessed(state.iterations());
}

void Codecs(benchmark::internal::Benchmark* b) {
  for (AviCodec codec : {AviCodec::kRawDib, AviCodec::kMicrosoftVideo1, AviCodec::kCinepak, AviCodec::kMotionJpeg}) {
    b->Args({static_cast<int64_t>(codec), 128, 120});  // the action camera
    b->Args({static_cast<int64_t>(codec), 320, 200});  // an intro-sized frame
  }
  b->ArgNames({"codec", "width", "height"});
}

OMBRIX_COMPARISON({"step_video_on_screen_intro", "50 ms budget", bench::Goal::kCostAtMost, 0.01, 0.050});
OMBRIX_COMPARISON({"step_video_on_screen_bomb", "50 ms budget", bench::Goal::kCostAtMost, 0.01, 0.050});

// The game's data directory, found from this program's own place in the build (BUILD/bench/ombrix_bench).
std::filesystem::path GameData() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "game" / "data";
}

// One StepVideoOnScreen as the intro loop makes it once 50 ms have passed: the next frame decoded,
// converted at its own size into the video surface and stretched by our blitter into the 640 x 200
// band of the primary surface. The video loops so that every step decodes a frame.
void BM_StepVideoOnScreen(benchmark::State& state, const char* file) {
  testmode::Scope testMode;
  CDraw draw(0);
  const std::string path = (GameData() / file).string();
  if (!std::filesystem::exists(path) || draw.InitDisplay() != 1 || draw.CreateAviSurface(path.c_str(), 1) != 1 ||
      draw.avi->Failed()) {
    state.SkipWithError("the game's video did not open (build the game data first)");
    return;
  }
  for (auto _ : state) {
    testmode::AdvanceClock(kVideoStepMs);
    if (draw.StepVideoOnScreen() != 1) {
      state.SkipWithError("the video ended");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_StepVideoOnScreen, intro, "data016.avi")->Name("step_video_on_screen_intro/ours");
BENCHMARK_CAPTURE(BM_StepVideoOnScreen, bomb, "data000.avi")->Name("step_video_on_screen_bomb/ours");

BENCHMARK(BM_StepInOrder)->Apply(Codecs);
BENCHMARK(BM_DecodeWithSeeks)->Apply(Codecs);

}  // namespace
