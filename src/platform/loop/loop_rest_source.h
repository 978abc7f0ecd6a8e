// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' real source of time and events, and the one part of it each system does its own way.
#pragma once
#include "platform/loop/loop_rest.h"

namespace rest {

// The steady clock, the pump, the display's connection and the controllers.
const Source& RealSource();

// The system's own waits (loop_rest_linux.cpp; a port adds its sibling). WaitOnConnection waits
// until input arrives on the connection or `longest` has passed, and answers false only when it
// knows that nothing came; SleepTo sleeps to `until`, whatever comes.
bool WaitOnConnection(int connection, Clock::duration longest);
void SleepTo(Clock::time_point until);

}  // namespace rest
