// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' real source of time and events, and the one part of it each system does its own way.
#pragma once
#include "platform/loop/loop_rest.h"

namespace rest {

// The steady clock, the pump, the display's connection and the controllers.
extern const Source kRealSource;

// The system's own waits (loop_rest_linux.cpp: the display's X connection; loop_rest_windows.cpp:
// SDL's queue). WatchesWindowInput: whether a wait can wake on the window's input now;
// WaitOnWindowInput waits until such input arrives or `longest` has passed, and answers false only
// when it knows that nothing came; SleepTo sleeps to `until`, whatever comes.
bool WatchesWindowInput();
bool WaitOnWindowInput(Clock::duration longest);
void SleepTo(Clock::time_point until);

}  // namespace rest
