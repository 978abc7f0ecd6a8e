// SPDX-License-Identifier: GPL-2.0-or-later
// What the display's device and surfaces need from its window presenter and its test switches.
// Internal to the display: neither the game nor the tests call these.
#pragma once

#include "platform/display/display.h"

namespace display {

// The display's back end: what the device's operations leave to the real window or the headless
// display. Real: display_real.cpp (over the window presenter, display_window.cpp). Headless:
// display_headless.cpp, with the test switches. A device keeps the back end it was created with.
struct BackEnd {
  // DirectDrawCreate, after its argument checks: false fails it (DDERR_GENERIC). Real: one window
  // at a time, and SDL's video must start (no display: false). Headless: false while
  // displaytest::FailDirectDrawCreate is set.
  bool (*start)(const IDirectDraw* current);
  // IDirectDraw::Release, last: real stops SDL's video; headless nothing.
  void (*stop)();
  // SetDisplayMode, after its checks of depth and size: the depth the surfaces get, or 0 to fail
  // it (DDERR_UNSUPPORTEDMODE). Real: opens the window at the largest whole multiple that fits
  // (`*windowOpen` true). Headless: the depth switches (Refuse32Bits, RefuseAllDepths, ReportDepth).
  int (*setMode)(int width, int height, int depth, bool* windowOpen);
  // CreateSurface, before the memory is taken: false fails it (DDERR_GENERIC). Real: true.
  // Headless: counts the creation, and fails the one FailSurfaceCreation named.
  bool (*surfaceMayBeMade)();
  // Lock, on an unlocked surface: true fails this lock (DDERR_GENERIC). Real: false. Headless:
  // the surface FailNextLock named, once.
  bool (*lockFails)(const IDirectDrawSurface* surface);
  // A surface's Release: the headless back end forgets a lock failure waiting for it.
  void (*surfaceGone)(const IDirectDrawSurface* surface);
};
extern const BackEnd kReal;
extern const BackEnd kHeadless;
const BackEnd& Installed();  // for the next DirectDrawCreate
// Test mode's Install and Remove (signed up by the loop's start-up).
void UseHeadless(bool headless);

}  // namespace display

namespace display::internal {

void SetCurrentDevice(IDirectDraw* device);
IDirectDraw* CurrentDevice();
bool InvisibleVideoAccepted();           // the one switch the real back end reads, in any mode

// The window presenter (display_window.cpp), real back end only.
bool StartVideo();                        // false where SDL's video cannot start
void StopVideo();
bool OpenWindow(int width, int height, int bitsPerPixel);
void CloseWindow();
void ShowSurface(IDirectDrawSurface* primary);  // the surface the window presents, or null
void MarkDirty(const RECT* area = nullptr);  // the primary changed there (null: all of it)
void NoteGameSize(int width, int height); // the display mode's size, for the window-to-game mapping

// The headless display's switches cleared (display_headless.cpp; on every install and removal of test mode).
void ResetSwitches();

}  // namespace display::internal
