// SPDX-License-Identifier: GPL-2.0-or-later
// Small AVIs of known pictures written with our writer, a headless display to play them on, header
// patches that make awkward files, and pixel checks within a codec's loss.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/video/vfw.h"
#include "support/test_support.h"
#include "writers/avi_writer.h"

namespace videofixture {

struct Rgb {
  int r, g, b;
};

// Eight colours far apart, so that even Cinepak's codebooks keep them apart.
constexpr Rgb kColours[8] = {{230, 30, 30},  {30, 200, 40},  {40, 50, 220},   {240, 230, 40},
                             {30, 220, 220}, {220, 40, 210}, {250, 250, 250}, {90, 90, 90}};

// Frame `index` shows four flat quadrants, top-left, top-right, bottom-left, bottom-right, coloured
// kColours[(index + quadrant) % 8]: a frame upside down or mirrored shows the wrong colour somewhere.
inline Rgb QuadrantColour(int index, int quadrant) { return kColours[(index + quadrant) % 8]; }

inline std::vector<uint8_t> QuadrantFrame(int width, int height, int index) {
  std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = QuadrantColour(index, (y >= height / 2) * 2 + (x >= width / 2));
      uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(c.b);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.r);
    }
  }
  return bgr;
}

inline std::vector<std::vector<uint8_t>> QuadrantFrames(int width, int height, int count) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < count; ++i) frames.push_back(QuadrantFrame(width, height, i));
  return frames;
}

// Frame `index` where every pixel differs from its neighbours: for exact, pixel-by-pixel checks.
inline Rgb GradientColour(int index, int x, int y) {
  return Rgb{(x * 19 + 7) & 255, (y * 23 + 3) & 255, (index * 41 + 11) & 255};
}

inline std::vector<std::vector<uint8_t>> GradientFrames(int width, int height, int count) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb c = GradientColour(i, x, y);
        uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
      }
    }
    frames.push_back(bgr);
  }
  return frames;
}

// Frame `index` of a still picture (the quadrants of frame 0) across which a white square of
// `side` pixels moves along the top edge, `side` pixels a frame: an inter frame of it stores
// little more than the square, so a frame decoded without the ones before it misses the rest.
constexpr Rgb kWhite{255, 255, 255};
inline std::vector<std::vector<uint8_t>> MovingSquareFrames(int width, int height, int count, int side) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bgr = QuadrantFrame(width, height, 0);
    const int left = i * side % width;
    for (int y = 0; y < side; ++y)
      std::fill_n(&bgr[(static_cast<size_t>(y) * width + left) * 3], static_cast<size_t>(side) * 3, uint8_t{255});
    frames.push_back(bgr);
  }
  return frames;
}

// Empty when `at` (the picture's pixel at x, y) shows frame `index` of MovingSquareFrames whole: the
// square in its place and the still bottom half around it; else what differs.
inline std::string MovingSquareMismatch(const std::function<Rgb(int, int)>& at, int width, int height, int side,
                                        int index, int tolerance);

// The key frame flags of the file's index ("idx1"), one per stored video frame in order.
inline std::vector<bool> KeyFrameFlags(const std::string& path) {
  constexpr uint32_t kKeyFrameFlag = 0x10;
  const std::string bytes = testsupport::ReadFile(path);
  std::vector<bool> keys;
  const size_t at = bytes.rfind("idx1");
  if (at == std::string::npos || at + 8 > bytes.size()) return keys;
  uint32_t size = 0;
  std::memcpy(&size, &bytes[at + 4], 4);
  for (size_t entry = at + 8; entry + 16 <= bytes.size() && entry + 16 <= at + 8 + size; entry += 16) {
    if (bytes.compare(entry, 2, "00") != 0) continue;  // stream 0's chunks only
    uint32_t flags = 0;
    std::memcpy(&flags, &bytes[entry + 4], 4);
    keys.push_back((flags & kKeyFrameFlag) != 0);
  }
  return keys;
}

struct CodecCase {
  AviCodec codec;
  const char* name;
  FOURCC tag;     // the format's compression code
  int tolerance;  // largest difference of one colour channel after the codec's loss
};

constexpr CodecCase kCodecs[] = {
    {AviCodec::kRawDib, "RawDib", BI_RGB, 0},
    {AviCodec::kMicrosoftVideo1, "MicrosoftVideo1", MakeFourCC('M', 'S', 'V', 'C'), 8},
    {AviCodec::kCinepak, "Cinepak", MakeFourCC('c', 'v', 'i', 'd'), 40},
    {AviCodec::kMotionJpeg, "MotionJpeg", MakeFourCC('M', 'J', 'P', 'G'), 24},
};

inline void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.name; }
inline std::string CaseName(const ::testing::TestParamInfo<CodecCase>& info) { return info.param.name; }

inline void WriteVideo(const std::string& path, AviCodec codec, int width, int height, int fps,
                       const std::vector<std::vector<uint8_t>>& frames, int keyFrameInterval = kEncoderKeyFrames) {
  std::string error;
  ASSERT_TRUE(WriteAviFile(path, codec, width, height, fps, frames, &error, keyFrameInterval)) << error;
}

// Byte offsets of fields inside the stream header ("strh") and format ("strf") chunk bodies.
constexpr size_t kStrhHandler = 4, kStrhScale = 20, kStrhRate = 24, kStrhStart = 28, kStrhLength = 32,
                 kStrhSuggested = 36;
constexpr size_t kStrfCompression = 16;

// Overwrites a 32-bit field of the first chunk called `chunk` in the file.
inline void PatchChunk(const std::string& path, const char* chunk, size_t offset, uint32_t value) {
  std::string bytes = testsupport::ReadFile(path);
  const size_t at = bytes.find(chunk);
  ASSERT_NE(at, std::string::npos) << chunk;
  ASSERT_LE(at + 8 + offset + 4, bytes.size());
  std::memcpy(&bytes[at + 8 + offset], &value, 4);
  testsupport::WriteFile(path, bytes);
}

inline Rgb PixelColour(const IDirectDrawSurface* surface, int x, int y) {
  const uint32_t v = surface->PixelAt(x, y);
  return Rgb{static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

inline std::string MovingSquareMismatch(const std::function<Rgb(int, int)>& at, int width, int height, int side,
                                        int index, int tolerance) {
  const int squareX = index * side % width + side / 2, squareY = side / 2;
  if (!Near(at(squareX, squareY), kWhite, tolerance))
    return "frame " + std::to_string(index) + ": no square, " + Show(at(squareX, squareY));
  for (int q = 2; q < 4; ++q) {
    const int x = q % 2 ? 3 * width / 4 : width / 4, y = 3 * height / 4;
    if (!Near(at(x, y), QuadrantColour(0, q), tolerance))
      return "frame " + std::to_string(index) + ": quadrant " + std::to_string(q) + " shows " + Show(at(x, y));
  }
  return {};
}

// Checks the centres of the four quadrants of frame `index` drawn into `placed` of the surface
// (stretched when `placed` is larger than the frame). Empty when they match, else what differs.
inline std::string QuadrantMismatch(const IDirectDrawSurface* surface, RECT placed, int index, int tolerance) {
  const int w = placed.right - placed.left, h = placed.bottom - placed.top;
  for (int q = 0; q < 4; ++q) {
    const int x = placed.left + (q % 2 ? 3 * w / 4 : w / 4), y = placed.top + (q / 2 ? 3 * h / 4 : h / 4);
    const Rgb got = PixelColour(surface, x, y), want = QuadrantColour(index, q);
    if (!Near(got, want, tolerance))
      return "quadrant " + std::to_string(q) + " at (" + std::to_string(x) + "," + std::to_string(y) + ") shows " +
             Show(got) + ", frame " + std::to_string(index) + " has " + Show(want);
  }
  return {};
}

// A headless display device in the given depth and an off-screen target of the screen's size to
// copy frames onto. The test back end must be installed first.
class Display {
 public:
  explicit Display(int bitsPerPixel, int width = 640, int height = 480) {
    if (DirectDrawCreate(nullptr, &device, nullptr) != DD_OK) return;
    if (device->SetDisplayMode(640, 480, static_cast<uint32_t>(bitsPerPixel)) != DD_OK) return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (device->CreateSurface(&desc, &target, nullptr) != DD_OK) target = nullptr;
  }
  ~Display() {
    if (target) target->Release();
    if (device) device->Release();
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Paints the whole target one colour, to see what a copy did not touch.
  void Fill(uint32_t colour) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }

  IDirectDraw* device = nullptr;
  IDirectDrawSurface* target = nullptr;
};

}  // namespace videofixture
