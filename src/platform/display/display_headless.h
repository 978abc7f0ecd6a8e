// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display's test switches and the surfaces tests read. Every switch clears when the
// test back end is installed or removed; outside test mode none of them has any effect, but for
// AcceptInvisibleVideo, which is for the real back end.
#pragma once

#include "platform/display/display.h"

namespace displaytest {

// SetDisplayMode at 32 bits fails (the 24-bit path).
void Refuse32Bits();
// SetDisplayMode fails at every depth.
void RefuseAllDepths();
// The n-th CreateSurface call since the back end was installed fails (counting from 1; 0: none).
void FailSurfaceCreation(int n);
// CreateSurface calls since the back end was installed.
int SurfaceCreations();
// The display's surfaces come out at this depth (24 or 32) whatever depth the mode set took, so
// the primary reports it in GetSurfaceDesc and Lock; 0 restores the mode's own depth.
void ReportDepth(int bitsPerPixel);
// DirectDrawCreate fails.
void FailDirectDrawCreate();
// The next Lock of this surface fails (DDERR_GENERIC); later locks succeed again.
void FailNextLock(IDirectDrawSurface* surface);

// Lets the real back end's window open on SDL's video drivers that show nothing (dummy,
// offscreen), which it otherwise takes for no display: tests and benchmarks read and time real
// presents where there is no display.
void AcceptInvisibleVideo(bool accept);

// The latest device created and its primary surface (null when none).
IDirectDraw* Device();
IDirectDrawSurface* Primary();

}  // namespace displaytest
