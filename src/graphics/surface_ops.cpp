// SPDX-License-Identifier: GPL-2.0-or-later
// Decoding into a surface and copying between surfaces, shared by the graphics object's operations.
#include "graphics/surface_ops.h"

#include "common/log.h"
#include "resources/pcx.h"

namespace surfaceops {

int DecodeInto(CDraw& draw, SurfaceId id, const char* fileName, int x, int y) {
  if (!draw.LockSurface(id)) return 0;
  // The lock's description gives the surface's size, which the decoder clips to; a row never
  // reaches past the pitch, whatever bytes per pixel the object uses.
  const int pitch = draw.Pitch(id);
  const int bytesPerPixel = draw.bytesPerPixel;
  int width = static_cast<int>(draw.surfaceDesc.dwWidth);
  if (bytesPerPixel > 0 && width > pitch / bytesPerPixel) width = pitch / bytesPerPixel;
  const bool decoded = DecodePcx(fileName, x, y, draw.pixels[id], pitch, bytesPerPixel, width,
                                 static_cast<int>(draw.surfaceDesc.dwHeight));
  draw.UnlockSurface(id);
  return decoded ? 1 : 0;
}

void Copy(CDraw& draw, SurfaceId from, SurfaceId to, RECT* fromRect, RECT* toRect, int transparent, int keyX,
          int keyY) {
  if (draw.blit == nullptr) {
    LogPrintf("Error - blit function pointer not initialized!");
    return;
  }
  draw.blit(draw.Surface(from), draw.Surface(to), draw.bytesPerPixel, fromRect, toRect, transparent, keyX, keyY);
}

void CopyCamOverlay(CDraw& draw, int frame) {
  RECT cam = CamRect(draw);
  RECT overlay = RectAt(kCamFramePitch * (frame % kOverlayPerRow), kActionCamH * (1 + frame / kOverlayPerRow),
                        kCamFrameW, kActionCamH);
  Copy(draw, kStatic, kBackBuffer, &overlay, &cam, 1, 0, 0);
}

}  // namespace surfaceops
