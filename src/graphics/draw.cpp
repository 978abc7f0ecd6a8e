// SPDX-License-Identifier: GPL-2.0-or-later
// CDraw's display device, surface set and the per-surface clear, lock and unlock.
#include "graphics/draw.h"

#include <cstdio>

#include "common/globals.h"
#include "common/log.h"
#include "graphics/surface_ops.h"

namespace {

// Sets up the full-screen display and owns the surfaces that the other drawing code copies
// between. Construction obtains the device and picks the blit function, then InitDisplay sets the
// screen mode and creates the surfaces, so it has to run before anything is locked or presented.
// Locking goes through LockSurface, which leaves a surface's address and pitch in the object for
// callers to write pixels with. Creation, format checks and locks share one surface description,
// so each use overwrites what the previous one left there. Finished areas of the back buffer reach
// the screen through PresentArea.
constexpr const char* kNoDirectXText =
    "Could not initialize DirectX.\nMake sure you have DirectX v5.0 or later installed.";
constexpr const char* kNoGraphicsModeText =
    "Could not initialize graphics mode.\n Make sure you have a video card installed which can\n"
    "display graphics at 640x480 in 24 or 32bit.";
constexpr const char* kSurfaceCreationText = "Error creating graphics surface. Aborting..";
constexpr uint32_t kCooperativeFlags = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT | DDSCL_ALLOWMODEX;
// System memory keeps pixel contents when the display mode is lost, and the CPU can read it
// quickly under a lock.
constexpr uint32_t kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

// What differs between the nine surfaces; a size of 0 follows the screen (xres by yres).
struct SurfaceInfo {
  const char* lockFailure;
  const char* createFailure;
  const char* created;
  int width;
  int height;
  // Index into pitches, which is ordered differently from SurfaceId: kSecondary is id 2 but slot
  // 0, kPrimary is id 0 but slot 1. From kFont on, slot and id agree.
  int pitchSlot;  // deliberate: the object keeps the secondary surface's pitch first
};

// Indexed directly by SurfaceId, so the entries must stay in the enum's order. The primary's zero
// sizes are not read, because its size comes from the display mode.
constexpr SurfaceInfo kSurfaceInfo[kSurfaceCount] = {
    {"Error locking primary surface..", "Could not create primary surface!", "Primary surface created!", 0, 0, 1},
    {"Error locking backbuffer surface..", "Could not create backbuffer surface!", "Backbuffer created!", 0, 0, 2},
    {"Error locking secondary surface..", "Could not create secondary surface!", "Secondary surface created!", 0, 0,
     0},
    {"Error locking font surface..", "Could not create font surface!", "Font surface created!", kFontSurfaceW,
     kFontSurfaceH, 3},
    {"Error locking nextpiece surface..", "Could not create nextpiece surface!", "NextPiece surface created!",
     kNextPieceSurfaceW, kNextPieceSurfaceH, 4},
    {"Error locking static surface..", "Could not create static surface!", "Static surface created!",
     kStaticSurfaceW, kStaticSurfaceH, 5},
    {"Error locking block surface..", "Could not create block surface!", "Block surface created!", kBlockSurfaceW,
     kBlockSurfaceH, 6},
    {"Error locking weapon surface..", "Could not create weapon surface!", "Weapons surface created!",
     kWeaponSurfaceW, kWeaponSurfaceH, 7},
    {"Error locking cursor surface..", "Could not create cursor surface!", "Cursor surface created!", kCursorSize,
     kCursorSize, 8},
};

// The off-screen surfaces in the order the display set-up creates them.
constexpr SurfaceId kCreationOrder[] = {kBackBuffer, kSecondary, kNextPiece, kBlock,
                                        kWeapon,     kStatic,    kFont,      kCursor};
// The order the destructor releases them in.
constexpr SurfaceId kReleaseOrder[] = {kSecondary, kPrimary, kBackBuffer, kFont, kStatic,
                                       kNextPiece, kBlock,   kWeapon,     kCursor};

void PrepareDescription(DDSURFACEDESC& desc) {
  desc = DDSURFACEDESC{};
  desc.dwSize = sizeof(DDSURFACEDESC);
}

// Formats one line of the pixel-format report and writes it as finished text.
void LogFinished(const char* format, long value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  LogPrintf("%s", line);
}

}  // namespace

// A constructor has no result, so failure shows as a null device with ErrorText set, and blit
// stays null. MainWindow must already exist, since the cooperative level is tied to it.
CDraw::CDraw(int32_t blitterSetting) {
  if (DirectDrawCreate(nullptr, &device, nullptr) != DD_OK) {
    device = nullptr;
    ErrorText = kNoDirectXText;
    LogPrintf("Could not create DirectDraw object - aborting!");
    return;
  }
  device->SetCooperativeLevel(MainWindow, kCooperativeFlags);
  // Only the value 1 selects the CPU copy; any other setting uses the display's Blt.
  blit = blitterSetting == 1 ? SoftwareBlit : HardwareBlit;
  avi = nullptr;
  lastVideoFrameTime = 0;
}

// Also works after a failed or partial set-up, because surfaces that were never created are still
// null.
CDraw::~CDraw() {
  for (SurfaceId id : kReleaseOrder) {
    if (surfaces[id] != nullptr) surfaces[id]->Release();
    surfaces[id] = nullptr;
  }
  ReleaseAviSurface();  // destroys a video that is still open
  // The device goes last, after the surfaces and the video made with its help.
  if (device != nullptr) device->Release();
  device = nullptr;
  // The layout's picture names are owned here and must come from new[] or be null.
  for (char* name : {frameFile, backgroundFile, staticFile, nextPieceFile, gameOverFile}) delete[] name;
}

bool CDraw::HasDevice() const { return device != nullptr; }

// Returns 1 only when the mode and all surfaces are ready. After a failure, surfaces already
// created stay in the array until the destructor releases them.
int CDraw::InitDisplay() {
  if (device == nullptr) return 0;
  const uint32_t width = static_cast<uint32_t>(GlobalSettings.xres);
  const uint32_t height = static_cast<uint32_t>(GlobalSettings.yres);
  // 32 bits is tried first and 24 is the fallback; the depth that succeeds sets both pixel-size
  // fields.
  if (device->SetDisplayMode(width, height, 32) == DD_OK) {
    LogPrintf("32 bit screen-mode initialized");
    bitsPerPixel = 32;
    bytesPerPixel = 4;
  } else if (device->SetDisplayMode(width, height, 24) == DD_OK) {
    LogPrintf("24 bit screen-mode initialized");
    bitsPerPixel = 24;
    bytesPerPixel = 3;
  } else {
    ErrorText = kNoGraphicsModeText;
    LogPrintf("System does not support neither 24bit nor 32bit graphics mode - aborting!");
    return 0;
  }

  PrepareDescription(surfaceDesc);
  surfaceDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  // A flipping primary must be complex and state its back buffer count. That attached buffer is
  // separate from kBackBuffer, which is created below as an ordinary off-screen surface.
  surfaceDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  surfaceDesc.dwBackBufferCount = 1;
  if (device->CreateSurface(&surfaceDesc, &surfaces[kPrimary], nullptr) != DD_OK) {
    surfaces[kPrimary] = nullptr;
    ErrorText = kSurfaceCreationText;
    LogPrintf("%s", kSurfaceInfo[kPrimary].createFailure);
    return 0;
  }
  LogPrintf("%s", kSurfaceInfo[kPrimary].created);

  for (SurfaceId id : kCreationOrder) {
    const SurfaceInfo& info = kSurfaceInfo[id];
    PrepareDescription(surfaceDesc);
    surfaceDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    surfaceDesc.ddsCaps.dwCaps = kOffscreenCaps;
    surfaceDesc.dwWidth = static_cast<uint32_t>(info.width != 0 ? info.width : GlobalSettings.xres);
    surfaceDesc.dwHeight = static_cast<uint32_t>(info.height != 0 ? info.height : GlobalSettings.yres);
    if (device->CreateSurface(&surfaceDesc, &surfaces[id], nullptr) != DD_OK) {
      // Nulling the slot keeps the destructor from releasing a surface that was not created.
      surfaces[id] = nullptr;
      ErrorText = kSurfaceCreationText;
      LogPrintf("%s", info.createFailure);
      return 0;
    }
    // New surface memory has undefined contents, so it is filled with zero before anyone copies
    // from it.
    ClearSurface(surfaces[id]);
    LogPrintf("%s", info.created);
  }
  return 1;
}

// Run after InitDisplay, whose pixel size it compares with the real surface and replaces if they
// differ. For example, 4 expected bytes against a reported 24-bit format become 3 bytes and 24
// bits.
void CDraw::CheckPrimarySurfaceData() {
  PrepareDescription(surfaceDesc);
  if (surfaces[kPrimary] == nullptr || surfaces[kPrimary]->GetSurfaceDesc(&surfaceDesc) != DD_OK) {
    LogPrintf("Error getting primary surface data");
    return;
  }
  const DDPIXELFORMAT& format = surfaceDesc.ddpfPixelFormat;
  const int32_t reportedBytes = static_cast<int32_t>(format.dwRGBBitCount / 8);
  LogPrintf("%s", "*** PRIMARY SURFACE DATA : ***");
  LogFinished("RGB bit count : %ld ", static_cast<long>(format.dwRGBBitCount));
  // Masks are printed as signed numbers: 0x00FF0000 gives 16711680, while a mask using the top bit
  // would come out negative.
  LogFinished("Red mask : %ld ", static_cast<int32_t>(format.dwRBitMask));
  LogFinished("Green mask : %ld ", static_cast<int32_t>(format.dwGBitMask));
  LogFinished("Blue mask : %ld ", static_cast<int32_t>(format.dwBBitMask));
  LogFinished("Pitch : %ld ", surfaceDesc.lPitch);
  LogFinished("Bytes Per Pixel : %ld ", reportedBytes);
  if (reportedBytes != bytesPerPixel) {
    LogPrintf("Primary Surface had different BPP than the one reported by DDraw");
    bytesPerPixel = reportedBytes;
    bitsPerPixel = 8 * reportedBytes;
  }
}

void CDraw::ClearSurface(IDirectDrawSurface* surface) {
  LogPrintf("Now clearing surface");
  DDBLTFX fx{};
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = 0;
  // Starting from an error value makes a null surface take the same logged failure path as a
  // failed fill.
  HRESULT result = DDERR_GENERIC;
  if (surface != nullptr) {
    do {
      result = surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    } while (result == DDERR_WASSTILLDRAWING);
  }
  if (result != DD_OK) LogPrintf("Error clearing surface...");
}

int32_t& CDraw::Pitch(SurfaceId id) { return pitches[kSurfaceInfo[id].pitchSlot]; }

// Returns 1 with pixels[id] and Pitch(id) filled in, valid until the matching unlock. A missing
// surface counts as a failed lock.
int CDraw::LockSurface(SurfaceId id) {
  PrepareDescription(surfaceDesc);
  HRESULT result = DDERR_GENERIC;
  if (surfaces[id] != nullptr) {
    do {
      result = surfaces[id]->Lock(nullptr, &surfaceDesc, DDLOCK_WAIT, nullptr);
    } while (result == DDERR_WASSTILLDRAWING);
  }
  if (result != DD_OK) {
    LogPrintf("%s", kSurfaceInfo[id].lockFailure);
    // The description is reset after a failure, so pixels[id] becomes null and the pitch 0 rather
    // than keeping values from an earlier lock.
    PrepareDescription(surfaceDesc);
  }
  pixels[id] = static_cast<uint8_t*>(surfaceDesc.lpSurface);
  Pitch(id) = surfaceDesc.lPitch;
  return result == DD_OK ? 1 : 0;
}

void CDraw::UnlockSurface(SurfaceId id) {
  // Hands back the address held in the shared description, which belongs to the latest lock, so
  // finish one lock and unlock pair before locking another surface.
  if (surfaces[id] != nullptr) surfaces[id]->Unlock(surfaceDesc.lpSurface);
}

int CDraw::LockPrimary() { return LockSurface(kPrimary); }
void CDraw::UnlockPrimary() { UnlockSurface(kPrimary); }
int CDraw::LockBackBuffer() { return LockSurface(kBackBuffer); }
void CDraw::UnlockBackBuffer() { UnlockSurface(kBackBuffer); }
int CDraw::LockSecondary() { return LockSurface(kSecondary); }
void CDraw::UnlockSecondary() { UnlockSurface(kSecondary); }
int CDraw::LockFont() { return LockSurface(kFont); }
void CDraw::UnlockFont() { UnlockSurface(kFont); }
int CDraw::LockCursor() { return LockSurface(kCursor); }
void CDraw::UnlockCursor() { UnlockSurface(kCursor); }
int CDraw::LockNextPiece() { return LockSurface(kNextPiece); }
void CDraw::UnlockNextPiece() { UnlockSurface(kNextPiece); }
int CDraw::LockStatic() { return LockSurface(kStatic); }
void CDraw::UnlockStatic() { UnlockSurface(kStatic); }
int CDraw::LockBlocks() { return LockSurface(kBlock); }
void CDraw::UnlockBlocks() { UnlockSurface(kBlock); }
int CDraw::LockWeapons() { return LockSurface(kWeapon); }
void CDraw::UnlockWeapons() { UnlockSurface(kWeapon); }

namespace {

// deliberate: a rectangle reaching the screen's bottom stops one row short of it.
void PresentArea(CDraw& draw, RECT area) {
  // With yres 480, a bottom of 480 becomes 479. As bottom is exclusive, row 478 is the last one
  // copied.
  if (area.bottom >= GlobalSettings.yres) area.bottom = GlobalSettings.yres - 1;
  if (area.top < 0) area.top = 0;
  // One rectangle serves both sides because the back buffer has the screen's size and coordinates,
  // so nothing is scaled or moved.
  surfaceops::Copy(draw, kBackBuffer, kPrimary, &area, &area);
}

}  // namespace

void CDraw::PresentRect(int x, int y, int width, int height) { PresentArea(*this, surfaceops::RectAt(x, y, width, height)); }

void CDraw::PresentFieldRect(int x, int y, int width, int height) {
  // Shifts playfield coordinates to screen coordinates: with the playfield at 200, an x of 23
  // becomes 223.
  RECT area = surfaceops::RectAt(surfaceops::Coord{playfieldX} + x, surfaceops::Coord{playfieldY} + y, width, height);
  PresentArea(*this, area);
}
