// Level description files and the level's screen.
#include "graphics/draw.h"

void CDraw::LevelParser(const char*) {}
int CDraw::ShowLevel() { return 0; }
