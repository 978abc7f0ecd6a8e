// SPDX-License-Identifier: GPL-2.0-or-later
// The waits every room uses: the delay and the keys that end a wait.
#pragma once
#include <cstdint>

// Waits until `milliseconds` have passed on the tick count (unsigned difference): sleeps that long,
// then polls the tick count until it agrees. No message handling: every pause of the game is one of
// these. In test mode the sleep returns at once, so the virtual clock sees the same readings. A close
// request from the desktop ends the wait at once.
void Delay(uint32_t milliseconds);

// Escape, Space or Enter is held: the keys that end the intro, the alert, a picture screen and the
// game-over wait.
bool LeaveKeyDown();
