// SPDX-License-Identifier: GPL-2.0-or-later
// The system millisecond tick count, as the game polls it, and the sleep that waits out a pause.
#pragma once
#include <cstdint>

#include "platform/core/core_clock.h"

// Milliseconds since an arbitrary start, 32-bit, wrapping; callers take unsigned differences.
// Every call runs the platform pump (see loop_pump.h), after a rest when the game asks again
// within the same millisecond with nothing new (see loop_rest.h). In test mode the clock is virtual: each call
// returns the current virtual time and then advances it by the test mode's clock step.
uint32_t GetTickCount();

// Waits about `milliseconds` (never longer, bar the scheduler) while the platform keeps handling
// input and presenting; the tick count is not read. Returns at once in test mode, where time is virtual.
void Sleep(uint32_t milliseconds);
