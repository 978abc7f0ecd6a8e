// The graphics object's one video: creating, releasing, and stepping it on screen or in the camera.
#include "graphics/draw.h"
#include "video/avi_surface.h"

int CDraw::CreateAviSurface(const char*, int) { return 0; }
void CDraw::ReleaseAviSurface() {}
void CDraw::StepVideoInActionCam() {}
int CDraw::StepVideoOnScreen() { return 0; }
void CDraw::DrawCamOverlayOnVideo(int) {}
