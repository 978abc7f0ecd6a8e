// The delay that the whole game uses and the keys that end a wait.
#include "common/wait.h"

#include "platform/input/input_keys.h"
#include "platform/system/system_clock.h"

void Delay(uint32_t milliseconds) {
  const uint32_t start = GetTickCount();
  // The sleep lasts the whole length from this moment, so the tick count has moved on by at least
  // as much when it ends; the polling is the last word (and the whole wait in test mode).
  Sleep(milliseconds);
  while (GetTickCount() - start < milliseconds) {
  }
}

bool LeaveKeyDown() { return KeyDown(VK_ESCAPE) || KeyDown(VK_SPACE) || KeyDown(VK_RETURN); }
