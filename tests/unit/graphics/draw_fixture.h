// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics object on the headless display, with the log open: helpers to paint surfaces, write
// PCX fixtures, snapshot surfaces and find what a call changed.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/draw.h"
#include "platform/display/display_headless.h"
#include "platform/core/core_test_mode.h"
#include "unit/logged_fixture.h"
#include "writers/pcx_writer.h"

class DrawTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    testmode::Install();
  }
  void TearDown() override {
    delete draw;
    draw = nullptr;
    testmode::Remove();
    LoggedTest::TearDown();
  }

  // Creates the object and its surfaces (display switches must be set before); false when either failed.
  bool Start(int32_t blitter = 0) {
    draw = new CDraw(blitter);
    if (!draw->HasDevice() || !draw->InitDisplay()) return false;
    draw->CheckPrimarySurfaceData();
    return true;
  }

  IDirectDrawSurface* S(SurfaceId id) const { return draw->surfaces[id]; }
  uint32_t Px(SurfaceId id, int x, int y) const { return S(id)->PixelAt(x, y); }

  // Writes one pixel value (its low 3 or 4 bytes) straight into surface memory.
  void Put(SurfaceId id, int x, int y, uint32_t value) {
    IDirectDrawSurface* s = S(id);
    uint8_t* p = s->Memory() + static_cast<size_t>(y) * s->Pitch() + static_cast<size_t>(x) * s->BytesPerPixel();
    for (int i = 0; i < s->BytesPerPixel(); ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
  }
  void Fill(SurfaceId id, RECT r, uint32_t value) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) Put(id, x, y, value);
    }
  }
  // A pattern that gives every pixel of a surface its own value (never 0).
  static uint32_t PatternAt(int x, int y, uint32_t seed = 1) {
    return ((static_cast<uint32_t>(x) * 7919u + static_cast<uint32_t>(y) * 104729u + seed * 31u) & 0xFFFFFFu) | 1u;
  }
  void Paint(SurfaceId id, uint32_t seed = 1) {
    for (int y = 0; y < S(id)->Height(); ++y) {
      for (int x = 0; x < S(id)->Width(); ++x) Put(id, x, y, PatternAt(x, y, seed));
    }
  }

  std::vector<uint32_t> Snapshot(SurfaceId id) const {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < S(id)->Height(); ++y) {
      for (int x = 0; x < S(id)->Width(); ++x) pixels.push_back(Px(id, x, y));
    }
    return pixels;
  }
  // The smallest rectangle holding every pixel that differs between two snapshots of the surface;
  // all zero when none does.
  RECT Changed(SurfaceId id, const std::vector<uint32_t>& before) const {
    const std::vector<uint32_t> after = Snapshot(id);
    const int width = S(id)->Width();
    RECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool any = false;
    for (size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
      any = true;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
    return any ? r : RECT{};
  }

  void WritePcx(const std::string& name, const pcxwriter::Image& image) {
    testsupport::WriteFile(Dir() / name, pcxwriter::Encode(image));
  }
  // The value a decoded image pixel has in a surface of this depth (blue low, red high).
  static uint32_t ImageValue(const pcxwriter::Image& image, int x, int y) {
    return static_cast<uint32_t>(image.At(x, y, 2)) | static_cast<uint32_t>(image.At(x, y, 1)) << 8 |
           static_cast<uint32_t>(image.At(x, y, 0)) << 16;
  }

  CDraw* draw = nullptr;
};

// A rectangle as text, so that expectations on rectangles print what differs.
inline std::string Text(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}
