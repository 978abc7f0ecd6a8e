// SPDX-License-Identifier: GPL-2.0-or-later
// The repeat delay: when each held action key went down.
#include "game/key_repeat.h"

#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"

namespace {

struct HeldKey {
  bool down = false;
  uint32_t since = 0;
};
HeldKey held[kGameActions];

bool Delayed(GameAction action) { return action != kActionQuit && action != kActionFire; }

}  // namespace

bool ActionWanted(GameAction action) {
  const bool down = KeyDown(PlayerSettings.keys[action]);
  if (PlayerSettings.repeatDelay <= 0 || !Delayed(action)) return down;
  HeldKey& key = held[action];
  if (!down) {
    key.down = false;
    return false;
  }
  const uint32_t now = GetTickCount();
  if (!key.down) {
    key = {true, now};
    return true;
  }
  if (action == kActionHardDrop) return false;
  return now - key.since >= static_cast<uint32_t>(PlayerSettings.repeatDelay);
}
