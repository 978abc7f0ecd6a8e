// SPDX-License-Identifier: GPL-2.0-or-later
// Helpers for the display's tests: a headless device in one depth, surfaces released with it,
// and direct pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/display.h"

namespace displayfixture {

inline DDSURFACEDESC SizedDesc() {
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof(DDSURFACEDESC);
  return desc;
}

// Helpers over a device in test mode; surfaces made here are released with the fixture.
class Display {
 public:
  explicit Display(int bitsPerPixel) {
    EXPECT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
    if (device) {
      EXPECT_EQ(device->SetDisplayMode(64, 48, static_cast<uint32_t>(bitsPerPixel)), DD_OK);
    }
  }
  ~Display() {
    for (IDirectDrawSurface* s : made) s->Release();
    if (device) device->Release();
  }
  IDirectDrawSurface* Make(int width, int height) {
    DDSURFACEDESC desc = SizedDesc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(device->CreateSurface(&desc, &surface, nullptr), DD_OK);
    if (surface) made.push_back(surface);
    return surface;
  }
  IDirectDraw* device = nullptr;
  std::vector<IDirectDrawSurface*> made;
};

// Writes the pixel's 3 or 4 bytes (little-endian value) straight into the surface memory.
inline void Put(IDirectDrawSurface* s, int x, int y, uint32_t value) {
  std::memcpy(s->Memory() + y * s->Pitch() + x * s->BytesPerPixel(), &value, static_cast<size_t>(s->BytesPerPixel()));
}

// Every pixel a distinct value that is never zero, with the fourth byte set in 32-bit mode.
inline void Pattern(IDirectDrawSurface* s, uint32_t seed = 1) {
  for (int y = 0; y < s->Height(); ++y) {
    for (int x = 0; x < s->Width(); ++x) {
      const uint32_t v = (seed << 20) ^ static_cast<uint32_t>((y + 1) << 8 | (x + 1)) ^ 0x5A000000u;
      Put(s, x, y, v);
    }
  }
}

// Every byte of the surface's memory, padding included.
inline std::vector<uint8_t> Bytes(const IDirectDrawSurface* s) {
  return {s->Memory(), s->Memory() + static_cast<size_t>(s->Pitch()) * static_cast<size_t>(s->Height())};
}

inline uint32_t Mask(const IDirectDrawSurface* s) { return s->BytesPerPixel() == 4 ? 0xFFFFFFFFu : 0xFFFFFFu; }

inline HRESULT Fill(IDirectDrawSurface* s, RECT* rect, uint32_t colour) {
  DDBLTFX fx{};
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = colour;
  return s->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

inline HRESULT SetKey(IDirectDrawSurface* s, uint32_t key) {
  DDCOLORKEY colourKey{key, key};
  return s->SetColorKey(DDCKEY_SRCBLT, &colourKey);
}

}  // namespace displayfixture
