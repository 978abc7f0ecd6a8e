// SPDX-License-Identifier: GPL-2.0-or-later
// The display's real back end: SDL's video and the window presenter; and which back end is in.
#include "platform/core/core_back_end.h"
#include "platform/display/display_internal.h"

namespace display {
namespace {

bool Start(const IDirectDraw* current) {
  if (current != nullptr && current->HasWindowBackEnd()) return false;  // one window at a time
  return internal::StartVideo();
}

int SetMode(int width, int height, int depth, bool* windowOpen) {
  if (!internal::OpenWindow(width, height, depth)) return 0;
  *windowOpen = true;
  return depth;
}

bool Yes() { return true; }
bool No(const IDirectDrawSurface*) { return false; }
void Nothing(const IDirectDrawSurface*) {}

constinit BackEndSlot<BackEnd> installed{&kReal, &kHeadless};

}  // namespace

const BackEnd kReal{
    .start = Start,
    .stop = internal::StopVideo,
    .setMode = SetMode,
    .surfaceMayBeMade = Yes,
    .lockFails = No,
    .surfaceGone = Nothing,
};

const BackEnd& Installed() { return *installed; }

void UseHeadless(bool headless) { installed.UseHeadless(headless); }

}  // namespace display
