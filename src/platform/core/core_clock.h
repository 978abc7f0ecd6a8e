// SPDX-License-Identifier: GPL-2.0-or-later
// The clock the tick count is made of: the steady clock's milliseconds, or the test back end's
// virtual clock. The game's own tick count and Sleep are the loop's (loop/loop_clock.h).
#pragma once
#include <cstdint>

// The steady clock's milliseconds, 32-bit, wrapping.
uint32_t SteadyMilliseconds();
