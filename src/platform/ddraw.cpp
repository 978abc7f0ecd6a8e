// The display stand-in's device and surfaces (placeholder while the blit loops land).
#include "platform/ddraw.h"

// Answers the drawing calls with fixed results and keeps no state. Creating a device fails,
// setting a display mode is refused, and the surface operations report an error, so a caller gets
// no device to work with. The cooperative level call is the one that reports success.
IDirectDrawSurface::~IDirectDrawSurface() = default;
HRESULT IDirectDrawSurface::Lock(RECT*, DDSURFACEDESC*, uint32_t, void*) { return DDERR_GENERIC; }
HRESULT IDirectDrawSurface::Unlock(void*) { return DDERR_NOTLOCKED; }
HRESULT IDirectDrawSurface::Blt(RECT*, IDirectDrawSurface*, RECT*, uint32_t, DDBLTFX*) { return DDERR_GENERIC; }
HRESULT IDirectDrawSurface::BltFast(uint32_t, uint32_t, IDirectDrawSurface*, RECT*, uint32_t) { return DDERR_GENERIC; }
HRESULT IDirectDrawSurface::SetColorKey(uint32_t, DDCOLORKEY*) { return DDERR_GENERIC; }
HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC*) { return DDERR_GENERIC; }
uint32_t IDirectDrawSurface::Release() { return 0; }
uint32_t IDirectDrawSurface::PixelAt(int, int) const { return 0; }

IDirectDraw::~IDirectDraw() = default;
HRESULT IDirectDraw::SetCooperativeLevel(HWND, uint32_t) { return DD_OK; }
HRESULT IDirectDraw::SetDisplayMode(uint32_t, uint32_t, uint32_t) { return DDERR_UNSUPPORTEDMODE; }
HRESULT IDirectDraw::CreateSurface(DDSURFACEDESC*, IDirectDrawSurface**, void*) { return DDERR_GENERIC; }
uint32_t IDirectDraw::Release() { return 0; }

HRESULT DirectDrawCreate(void*, IDirectDraw** device, void*) {
  // Cleared before the failure is returned, so a caller that tests the pointer rather than the
  // result also finds no device.
  if (device) *device = nullptr;
  return DDERR_GENERIC;
}
