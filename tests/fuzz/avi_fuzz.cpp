// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the video surface: any file bytes as an AVI, opened on the headless display at 24 or 32
// bits, stepped through every frame (looping or not, from frame 0 or as the game from frame 1), made
// to jump back into the middle, copied at its own size and stretched, stopped and destroyed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/display/display.h"
#include "platform/core/core_test_mode.h"
#include "video/avi_surface.h"
#include "writers/avi_writer.h"

namespace {

using fuzzsupport::Bytes;

constexpr const char* kFileName = "data\\video.avi";
constexpr const char* kHostName = "data/video.avi";
constexpr int kScreenW = 640, kScreenH = 480;
constexpr RECT kBand{0, 140, 640, 340};
// Enough for the game's own videos round twice; a hostile frame count stops here.
constexpr int64_t kMostSteps = 600;

enum Flag : uint8_t {
  kLoop = 1 << 0,
  k24Bits = 1 << 1,
  kColourKey = 1 << 2,
  kFromFrameOne = 1 << 3,  // as the game: no frame 0 before the first step
  kJumpBack = 1 << 4,      // after the steps, a frame from the middle: a lead-in from its key frame
};

// The headless device in one depth, and a back buffer of the screen's size to copy frames onto.
class Screen {
 public:
  explicit Screen(uint32_t bitsPerPixel) {
    if (DirectDrawCreate(nullptr, &device, nullptr) != DD_OK) return;
    if (device->SetDisplayMode(kScreenW, kScreenH, bitsPerPixel) != DD_OK) return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kScreenW;
    desc.dwHeight = kScreenH;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (device->CreateSurface(&desc, &backBuffer, nullptr) != DD_OK) backBuffer = nullptr;
  }
  ~Screen() {
    if (backBuffer) backBuffer->Release();
    if (device) device->Release();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  IDirectDraw* device = nullptr;
  IDirectDrawSurface* backBuffer = nullptr;
};

// A small video of every codec the writer knows, as seeds.
std::vector<Bytes> VideoSeeds() {
  constexpr AviCodec kCodecs[] = {AviCodec::kRawDib, AviCodec::kMicrosoftVideo1, AviCodec::kCinepak,
                                  AviCodec::kMotionJpeg};
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> bgr(16 * 12 * 3);
    for (size_t p = 0; p < bgr.size(); ++p) bgr[p] = static_cast<uint8_t>(p * 7 + i * 60);
    frames.push_back(bgr);
  }
  std::vector<Bytes> seeds;
  const std::string path = fuzzsupport::WorkDir() + "/seed.avi";
  uint8_t flags = 0;
  for (AviCodec codec : kCodecs) {
    if (!WriteAviFile(path, codec, 16, 12, 10, frames)) continue;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) continue;
    Bytes seed{flags++, 3, 10, 20};
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) seed.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    seeds.push_back(seed);
    seed[0] |= kFromFrameOne | kJumpBack;
    seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzsupport::PrepareRun(argc, argv, VideoSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input input(data, size);
  const uint8_t flags = input.Byte();
  const int laps = input.Range(1, 3);  // times round a looping video
  const int x = input.Range(-8, 660), y = input.Range(-8, 500);
  fuzzsupport::InWorkDir inWorkDir;
  fuzzsupport::WriteBytes(kHostName, input.Rest(), input.RestSize());
  testmode::Scope testMode;
  Screen screen((flags & k24Bits) ? 24 : 32);
  if (screen.backBuffer == nullptr) return 0;
  CAviSurface video(kFileName, screen.device, (flags & kLoop) ? 1 : 0);
  if (flags & kColourKey) video.SetSourceColorKey(0);
  if (!(flags & kFromFrameOne)) video.DecodeFrame(0);
  video.BltFastTo(0, 0, screen.backBuffer);
  // Every frame, and round again for a looping video; a header may claim any number of frames, so
  // the steps are bounded. Every few frames (and the last) go to the screen.
  const int64_t frames = std::max<int32_t>(video.FrameCount(), 0);
  const int64_t steps = std::min<int64_t>(frames * ((flags & kLoop) ? laps : 1) + 1, kMostSteps);
  int step = 0;
  for (; step < steps; ++step) {
    const int result = video.NextFrame();
    if (result != 1) {
      if (result != 0 && !video.Failed()) fuzzsupport::Fail("a playing video did not step", step);
      break;
    }
    if (frames > 0 && (video.CurrentFrame() < 0 || video.CurrentFrame() >= frames))
      fuzzsupport::Fail("frame out of range", step);
    if (step % 7 == 0) video.BltFastTo(x, y, screen.backBuffer);
  }
  if (flags & kJumpBack) video.DecodeFrame(static_cast<int32_t>(frames / 2));
  video.BltFastTo(x, y, screen.backBuffer);
  RECT band = kBand;
  video.BltTo(&band, screen.backBuffer);
  video.Stop();
  if (!video.Failed() && video.NextFrame() != -1) fuzzsupport::Fail("a stopped video stepped", 0);
  return 0;
}
