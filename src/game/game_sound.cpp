// SPDX-License-Identifier: GPL-2.0-or-later
// The game's load and play of a sample slot, on the sound room's player.
#include "game/game_logic.h"
#include "sound/sound_player.h"

namespace {

constexpr int kGamePriority = 100;  // below the menu's sounds
constexpr SampleLoadLines kGameLoadLines = {"Loaded sound : %s", "Error loading sound sound : %s"};

}  // namespace

bool CGameLogic::LoadSample(int32_t slot, const char* fileName) { return LoadSlotSample(slot, fileName, kGameLoadLines); }

void CGameLogic::PlaySample(int32_t slot, int32_t rate, int32_t volume) {
  PlaySlotSample(slot, rate, volume, kGamePriority);
}
