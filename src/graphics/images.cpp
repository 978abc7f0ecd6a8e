// Image loaders and full-screen images.
#include "graphics/draw.h"

int CDraw::LoadFontImage(const char*) { return 0; }
int CDraw::LoadBlockImage(const char*) { return 0; }
int CDraw::LoadWeaponImage(const char*) { return 0; }
int CDraw::LoadCursorImage(const char*) { return 0; }
int CDraw::LoadNextPieceImage(const char*) { return 0; }
int CDraw::LoadStaticImage(const char*) { return 0; }
int CDraw::ShowPcx(const char*, int, int) { return 0; }
int CDraw::ShowPcxTrans(const char*, int, int) { return 0; }
int CDraw::LoadPcxToBackBuffer(const char*) { return 0; }
