// Sound start-up and shutdown and the shared music handles.
#include "sound/sound_system.h"

KitModule MusicModule = 0;
KitPlayHandle MusicPlayHandle = 0;

void SoundStartUp() {}
void SoundStartMenuMusic() {}
void SoundAllocateEffects() {}
void SoundShutDown() {}
void ResetSoundGlobals() {}
