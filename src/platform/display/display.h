// SPDX-License-Identifier: GPL-2.0-or-later
// The display stand-in: a device, full-screen mode, and surfaces in plain memory with a pitch.
// The operations keep the names the game calls them by; SDL only uploads and presents the primary.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/core_results.h"
#include "platform/core/core_window.h"

namespace display {
struct BackEnd;  // display_internal.h
}

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);     // rectangle outside, empty or inverted
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu); // busy: callers retry
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);     // copy from or to a locked surface
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024Eu);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887602A4u);

// Cooperative level flags (recorded only).
constexpr uint32_t DDSCL_FULLSCREEN = 0x0001;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x0002;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x0010;
constexpr uint32_t DDSCL_ALLOWMODEX = 0x0040;

// Surface description flags.
constexpr uint32_t DDSD_CAPS = 0x0001;
constexpr uint32_t DDSD_HEIGHT = 0x0002;
constexpr uint32_t DDSD_WIDTH = 0x0004;
constexpr uint32_t DDSD_PITCH = 0x0008;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x0020;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;

// Surface capabilities.
constexpr uint32_t DDSCAPS_COMPLEX = 0x0008;
constexpr uint32_t DDSCAPS_FLIP = 0x0010;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x0040;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x0200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x0800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;

// Lock, Blt and BltFast flags.
constexpr uint32_t DDLOCK_WAIT = 0x0001;
constexpr uint32_t DDBLT_COLORFILL = 0x0400;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x01000000;
constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x0001;
constexpr uint32_t DDBLTFAST_WAIT = 0x0010;
constexpr uint32_t DDCKEY_SRCBLT = 0x0008;

struct DDPIXELFORMAT {
  uint32_t dwSize = sizeof(DDPIXELFORMAT);
  uint32_t dwRGBBitCount = 0;
  uint32_t dwRBitMask = 0;
  uint32_t dwGBitMask = 0;
  uint32_t dwBBitMask = 0;
  uint32_t dwRGBAlphaBitMask = 0;
};

struct DDSCAPS {
  uint32_t dwCaps = 0;
};

struct DDSURFACEDESC {
  uint32_t dwSize = 0;      // callers set it to sizeof(DDSURFACEDESC) before use
  uint32_t dwFlags = 0;
  uint32_t dwHeight = 0;
  uint32_t dwWidth = 0;
  int32_t lPitch = 0;
  uint32_t dwBackBufferCount = 0;
  void* lpSurface = nullptr;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

struct DDCOLORKEY {
  uint32_t dwColorSpaceLowValue = 0;
  uint32_t dwColorSpaceHighValue = 0;
};

struct DDBLTFX {
  uint32_t dwSize = 0;
  uint32_t dwFillColor = 0;
};

class IDirectDraw;
namespace display {
struct BackEnd;
}

// A surface: width x height pixels of the display's format (3 or 4 bytes: blue, green, red[, 0]),
// rows `pitch` bytes apart, pitch always wider than a row. Every surface is plain memory.
class IDirectDrawSurface {
 public:
  // Whole-surface lock only (rect must be null): fills lpSurface, lPitch, size and pixel format.
  // A locked surface cannot be locked again (DDERR_SURFACEBUSY).
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, uint32_t flags, void* event);
  HRESULT Unlock(void* surfaceMemory);
  // Called on the destination. dst/srcRect null = whole surface. flags: DDBLT_WAIT plus nothing
  // (plain copy), DDBLT_KEYSRC (skip source pixels equal to the source's key) or DDBLT_COLORFILL
  // (fill dst with fx->dwFillColor; src ignored). Equal-size rectangles copy pixel for pixel; a
  // larger or smaller destination stretches (nearest neighbour). Any rectangle reaching outside
  // its surface, empty or inverted: DDERR_INVALIDRECT, nothing drawn. Locked source or
  // destination: DDERR_SURFACEBUSY.
  HRESULT Blt(RECT* dstRect, IDirectDrawSurface* src, RECT* srcRect, uint32_t flags, DDBLTFX* fx);
  // Unstretched copy of srcRect to (x, y); DDBLTFAST_SRCCOLORKEY skips key pixels.
  HRESULT BltFast(uint32_t x, uint32_t y, IDirectDrawSurface* src, RECT* srcRect, uint32_t flags);
  HRESULT SetColorKey(uint32_t flags, DDCOLORKEY* key);
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc);
  uint32_t Release();  // destroys the surface; returns 0

  // Stand-in extras (not DirectDraw): direct access for the pump, tests and dumps.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  uint8_t* Memory() { return memory_; }
  const uint8_t* Memory() const { return memory_; }
  bool IsLocked() const { return locked_; }
  bool IsPrimary() const { return primary_; }
  uint32_t PixelAt(int x, int y) const;  // the pixel's 3 or 4 bytes as a little-endian value

 private:
  friend class IDirectDraw;
  IDirectDrawSurface() = default;
  ~IDirectDrawSurface();
  IDirectDraw* device_ = nullptr;
  const display::BackEnd* backEnd_ = nullptr;  // its device's, which it may outlive
  uint8_t* memory_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  int bytesPerPixel_ = 4;
  bool primary_ = false;
  bool locked_ = false;
  bool hasKey_ = false;
  uint32_t key_ = 0;
  uint32_t caps_ = 0;
  HRESULT CopyRefused(const IDirectDrawSurface* src, bool keyed) const;
  HRESULT CopyFrom(const RECT& dst, IDirectDrawSurface* src, const RECT& srcArea, bool keyed);
  void Changed(const RECT* area = nullptr);  // null: all of it
};

class IDirectDraw {
 public:
  HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
  // 32 or 24 bits per pixel; anything else DDERR_UNSUPPORTEDMODE. Opens the SDL window (real back
  // end) at the largest whole multiple of width x height that fits the desktop.
  HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
  // Primary (DDSCAPS_PRIMARYSURFACE, display-mode size) or off-screen (DDSD_WIDTH/HEIGHT) surfaces,
  // in the display mode's pixel format. Fails before SetDisplayMode.
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer);
  uint32_t Release();  // closes the SDL window; surfaces must be released first

  // Stand-in extras.
  int BitsPerPixel() const { return bitsPerPixel_; }
  IDirectDrawSurface* Primary() const { return primary_; }
  bool HasWindowBackEnd() const;  // made by the real back end, which shows one window at a time

 private:
  friend HRESULT DirectDrawCreate(void* guid, IDirectDraw** device, void* outer);
  friend class IDirectDrawSurface;
  IDirectDraw() = default;
  ~IDirectDraw();
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  IDirectDrawSurface* primary_ = nullptr;
  std::vector<IDirectDrawSurface*> surfaces_;  // live surfaces, detached when the device goes first
  bool windowOpen_ = false;
  const display::BackEnd* backEnd_ = nullptr;  // the one installed when it was created
  void Forget(IDirectDrawSurface* surface);
};

// Creates the device. Fails where SDL's video cannot start (no display); test mode's headless
// display always succeeds unless a test switch says otherwise. One device at a time.
HRESULT DirectDrawCreate(void* guid, IDirectDraw** device, void* outer);
