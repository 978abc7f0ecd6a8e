// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics object's one video: creating and releasing it, and stepping it onto the screen's
// middle band or into the action camera, at most one frame every 50 ms.
#include <new>

#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "platform/loop/loop_clock.h"
#include "video/avi_surface.h"

namespace {

constexpr RECT kScreenBand{0, 140, 640, 340};  // 640 x 200 across the middle of the screen

// True when a step is due: at least the step interval since the last one (unsigned, so wrapping).
bool StepDue(const CDraw& draw) { return GetTickCount() - draw.lastVideoFrameTime >= kVideoStepMs; }

}  // namespace

int CDraw::CreateAviSurface(const char* fileName, int loop) {
  LogPrintf("About to create avi surface");
  // A video still present (a game that ended with a bomb armed) gives way to the new one.
  ReleaseAviSurface();
  avi = new (std::nothrow) CAviSurface(fileName, device, loop);
  if (!avi) {
    LogPrintf("ERROR - Avi Surface NOT created!!");
    return 0;
  }
  lastVideoFrameTime = GetTickCount();
  return 1;
}

void CDraw::ReleaseAviSurface() {
  if (!avi) return;
  avi->Stop();
  delete avi;
  avi = nullptr;
}

void CDraw::StepVideoInActionCam() {
  if (!avi || !StepDue(*this)) return;
  avi->NextFrame();  // a looping video never ends
  avi->BltFastTo(actionCamX, actionCamY, surfaces[kBackBuffer]);
  PresentRect(actionCamX, actionCamY, kActionCamW, kActionCamH);
  lastVideoFrameTime = GetTickCount();
}

int CDraw::StepVideoOnScreen() {
  if (!avi || !StepDue(*this)) return 1;
  if (avi->NextFrame() == 0) return 0;  // ended: the last picture stays up
  RECT band = kScreenBand;
  avi->BltTo(&band, surfaces[kPrimary]);
  lastVideoFrameTime = GetTickCount();
  return 1;
}

void CDraw::DrawCamOverlayOnVideo(int frame) {
  if (avi) {
    if (StepDue(*this)) {
      avi->NextFrame();
      lastVideoFrameTime = GetTickCount();
    }
    avi->BltFastTo(actionCamX, actionCamY, surfaces[kBackBuffer]);
  }
  surfaceops::CopyCamOverlay(*this, frame);
  PresentRect(actionCamX, actionCamY, kActionCamW, kActionCamH);
}
