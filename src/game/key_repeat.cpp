// SPDX-License-Identifier: GPL-2.0-or-later
// The repeat delay: when each held action key went down, told by the key's press count.
#include "game/key_repeat.h"

#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"

namespace {

struct HeldKey {
  bool down = false;
  uint32_t since = 0;
  uint32_t presses = 0;  // the key's press count at the last look
};
HeldKey held[kGameActions];

bool Delayed(GameAction action) { return action != kActionQuit && action != kActionFire; }

}  // namespace

bool ActionWanted(GameAction action) {
  const int gameKey = PlayerSettings.keys[action];
  const bool down = KeyDown(gameKey);
  if (PlayerSettings.repeatDelay <= 0 || !Delayed(action)) return down;
  HeldKey& key = held[action];
  // The controls are not read during a count-up, a level load or the screens between games: a key
  // released and pressed again meanwhile reads as held all along, and only its count tells the press.
  const uint32_t presses = KeyPressCount(gameKey);
  const bool pressedAgain = presses != key.presses;
  key.presses = presses;
  if (!down) {
    key.down = false;
    return false;
  }
  const uint32_t now = GetTickCount();
  if (!key.down || pressedAgain) {
    key.down = true;
    key.since = now;
    return true;
  }
  if (action == kActionHardDrop) return false;
  return now - key.since >= static_cast<uint32_t>(PlayerSettings.repeatDelay);
}
