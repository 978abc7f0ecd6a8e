// The graphics object's video operations (placeholders until the video surface lands).
#include "graphics/draw.h"

int CDraw::CreateAviSurface(const char*, int) { return 0; }
void CDraw::ReleaseAviSurface() {}
void CDraw::StepVideoInActionCam() {}
int CDraw::StepVideoOnScreen() { return 0; }
void CDraw::DrawCamOverlayOnVideo(int) {}
