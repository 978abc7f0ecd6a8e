// What the display's device and surfaces need from its window presenter and its test switches.
// Internal to the display: neither the game nor the tests call these.
#pragma once

#include "platform/display/display.h"

class IDirectDraw;
class IDirectDrawSurface;

namespace display::internal {

// Test switches (display_headless.cpp); all answer "no" outside test mode but the last one.
bool CreateRefused();
bool DepthRefused(int bitsPerPixel);
int SurfaceDepth(int bitsPerPixel);      // the depth the surfaces really get after a mode set
bool SurfaceCreationFails();             // counts one creation
bool TakeLockFailure(const IDirectDrawSurface* surface);
void SurfaceGone(const IDirectDrawSurface* surface);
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

}  // namespace display::internal
