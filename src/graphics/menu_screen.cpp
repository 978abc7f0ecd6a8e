// The menu screen and the mouse cursor.
#include "graphics/draw.h"

int CDraw::ShowInitialMeny() { return 0; }
void CDraw::DrawMenuItem(int, int) {}
void CDraw::DrawMenuOption(int) {}
void CDraw::DrawCursor(int, int) {}
void CDraw::EraseCursor(int, int) {}
