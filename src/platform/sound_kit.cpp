// The sound kit's operations: handles, the last error and the kit's running state.
#include "platform/sound_kit.h"

// Answers each sound operation with a fixed result: false from the ones that return bool, 0 for
// handles, play status and the last error. Arguments are ignored and no state is kept, so the
// order of calls makes no difference.
bool KitStartup() { return false; }
bool KitSetOption(KitOption, uintptr_t) { return false; }
bool KitInit() { return false; }
bool KitStartBackgroundPlay(uint32_t) { return false; }
bool KitOpenChannels(int) { return false; }
bool KitAllocAutoEffectChannels(int) { return false; }
KitModule KitLoadModule(const char*) { return 0; }
KitPlayHandle KitPlayModule(KitModule, bool) { return 0; }
bool KitSetMusicVolume(KitPlayHandle, int) { return false; }
bool KitStopModule(KitPlayHandle) { return false; }
bool KitFreeModule(KitModule) { return false; }
KitSample KitLoadWaveSample(const char*, bool) { return 0; }
KitPlayHandle KitPlaySample(KitSample, uint32_t, int, uint32_t, int, int) { return 0; }
int KitSamplePlayStatus(KitPlayHandle) { return 0; }
bool KitStopSample(KitPlayHandle) { return false; }
bool KitFreeSample(KitSample) { return false; }
bool KitFreeAutoEffectChannels() { return false; }
bool KitCloseChannels() { return false; }
bool KitStopBackgroundPlay() { return false; }
bool KitClose() { return false; }
int KitLastError() { return 0; }
// The same string literal for every code; it has static storage, so the pointer stays valid and
// must not be freed.
const char* KitErrorMessage(int) { return ""; }
