// The six game sample slots and the game's load and play of a slot.
#include "game/game_sound.h"

#include "game/game_logic.h"

SampleSlot SampleSlots[kSampleSlots];

bool CGameLogic::LoadSample(int32_t, const char*) { return false; }
void CGameLogic::PlaySample(int32_t, int32_t, int32_t) {}
