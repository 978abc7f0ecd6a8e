// The menu's two sounds and the music fade.
#include "sound/sound_system.h"

void LoadMenuSamples() {}
void FreeMenuSamples() {}
void PlayMenuSample(int, int) {}
void FadeOutMusic() {}
