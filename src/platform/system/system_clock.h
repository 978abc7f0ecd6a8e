// The system millisecond tick count, as the game polls it.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, 32-bit, wrapping; callers take unsigned differences.
// Every call runs the platform pump (see pump.h). In test mode the clock is virtual: each call
// returns the current virtual time and then advances it by the test mode's clock step.
uint32_t GetTickCount();

// The steady clock's milliseconds that the tick count is made of (platform-internal; the tick count
// also leaves out the time the program stood paused).
uint32_t SteadyMilliseconds();
