// SPDX-License-Identifier: GPL-2.0-or-later
// Steps the graphics object's operations share: decoding an image into one of its surfaces and
// copying between two of them through the blit function.
#pragma once
#include <climits>
#include <cstdint>

#include "graphics/draw.h"

namespace surfaceops {

// Locks the surface, decodes the file into it with its top-left corner at (x, y) and unlocks it.
// 0 when the lock or the decoding failed (each has logged its own line).
int DecodeInto(CDraw& draw, SurfaceId id, const char* fileName, int x, int y);

// Copies through the object's blit function; a null pointer logs its line and copies nothing.
// Null rectangles stand for whole surfaces.
void Copy(CDraw& draw, SurfaceId from, SurfaceId to, RECT* fromRect, RECT* toRect, int transparent = 0,
          int keyX = 0, int keyY = 0);


// A file name as the log shows it; a level that never named the file gives null.
inline const char* Shown(const char* fileName) { return fileName != nullptr ? fileName : "(null)"; }

// Screen arithmetic is done in 64 bits: positions from a level file may lie near the 32-bit limits.
using Coord = int64_t;

// A rectangle from its corner and size. Edges beyond the 32-bit range stop at its limits, which lie
// outside every surface, so such a copy is refused as any rectangle outside its surface is.
inline int32_t ClampedEdge(Coord edge) {
  return static_cast<int32_t>(edge < INT32_MIN ? INT32_MIN : edge > INT32_MAX ? INT32_MAX : edge);
}
inline RECT RectAt(Coord x, Coord y, Coord width, Coord height) {
  return RECT{ClampedEdge(x), ClampedEdge(y), ClampedEdge(x + width), ClampedEdge(y + height)};
}

// The action camera window that the static surface's frames cover: one pixel narrower than the camera.
inline RECT CamRect(const CDraw& draw) { return RectAt(draw.actionCamX, draw.actionCamY, kCamFrameW, kActionCamH); }

// Lays overlay frame 0..9 of the static surface over the action camera window of the back buffer,
// transparent with the static surface's top-left pixel as key. Nothing is presented.
void CopyCamOverlay(CDraw& draw, int frame);

}  // namespace surfaceops
