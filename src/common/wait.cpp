// SPDX-License-Identifier: GPL-2.0-or-later
// The delay that the whole game uses and the keys that end a wait.
#include "common/wait.h"

#include <algorithm>

#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_window.h"

namespace {
// The longest sleep between two looks at the close request.
constexpr uint32_t kCloseLookMs = 20;
}  // namespace

void Delay(uint32_t milliseconds) {
  const uint32_t start = GetTickCount();
  // Slept in short slices, each no longer than what is left, so the tick count has moved on by the
  // whole length when the last ends; the polling is the last word (and the whole wait in test mode).
  // The desktop's close request ends the wait: the program is down within a second of the close box.
  for (uint32_t waited = 0; waited < milliseconds && !CloseRequested(); waited = GetTickCount() - start) {
    Sleep(std::min(milliseconds - waited, kCloseLookMs));
  }
}

bool LeaveKeyDown() { return KeyDown(VK_ESCAPE) || KeyDown(VK_SPACE) || KeyDown(VK_RETURN); }
