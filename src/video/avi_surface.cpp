// CAviSurface: stream, decoder, frame stepping and the copies to the screen.
#include "video/avi_surface.h"

CAviSurface::CAviSurface(const char*, IDirectDraw*, int loopFlag) : loop(loopFlag) { failed = true; }
CAviSurface::~CAviSurface() {}
int CAviSurface::Start() { return 0; }
int CAviSurface::Stop() {
  playing = 0;
  return 1;
}
int CAviSurface::NextFrame() { return failed ? 0 : -1; }
int CAviSurface::DecodeFrame(int32_t) { return 0; }
HRESULT CAviSurface::BltFastTo(int32_t, int32_t, IDirectDrawSurface*) { return kNoVideoSurface; }
HRESULT CAviSurface::BltTo(RECT*, IDirectDrawSurface*) { return kNoVideoSurface; }
HRESULT CAviSurface::SetSourceColorKey(uint32_t) { return kNoVideoSurface; }
void CAviSurface::FrameTimerProc(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t) {
  reinterpret_cast<CAviSurface*>(user)->NextFrame();
}
