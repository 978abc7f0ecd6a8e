// SPDX-License-Identifier: GPL-2.0-or-later
// The platform pump: the one place where SDL's events become the state the game polls.
// Internal to src/platform: the game never calls it directly.
#pragma once
#include <cstdint>

namespace pump {

// Runs from GetTickCount, GetAsyncKeyState and PeekMessageA (through their rests, loop_rest.h). Does real work at most about once a
// millisecond: drains SDL's events (when SDL's video is up), hands each to the devices that signed
// up (core_events.h), keeps the key state and posts window messages, then lets the display present.
// In test mode it applies the scripts that are due at the current virtual time instead, and calls
// the test tick listeners.
void Run();

// The real back end's work pass now, however recent the last one (after a rest); without draining
// SDL's events when the caller knows none came. Nothing in test mode.
void RunNow(bool drainEvents = true);
// How many SDL events the pump has handled: a question that sees the same count has nothing new.
uint32_t EventsSeen();

// The pump's back end. Real (loop_pump.cpp): drains SDL's events into the key state, the devices
// and the queue, then lets the display present. Headless (loop_pump_headless.cpp): applies the
// scripts due at the virtual time (keys, then the devices' test ticks, then the At() actions).
struct BackEnd {
  void (*run)();                    // Run(): every question's pass; real work at most once a millisecond
  void (*runNow)(bool drainEvents); // RunNow(): after a rest; the headless one does nothing
};
extern const BackEnd kReal;
extern const BackEnd kHeadless;
// Test mode's Install and Remove (signed up by the loop's start-up).
void UseHeadless(bool headless);

}  // namespace pump
