// SPDX-License-Identifier: GPL-2.0-or-later
// How fast "as fast as it can" is: the game's busy loops rest between their questions, and the
// platform's Sleep waits out most of a Delay, both without moving the game's timing.
// Internal to src/platform: the game only sees GetTickCount, GetAsyncKeyState, PeekMessageA and Sleep.
#pragma once
#include <chrono>
#include <cstdint>

namespace rest {

using Clock = std::chrono::steady_clock;

// The rules, one a line. Each Ask comes first in one question of the game, before its pump run.
// - A question asked again in the same millisecond, with no event since, waits: for the next event
//   or the next millisecond, whichever comes first, then runs the pump's pass.
// - Keys, an empty message queue and a sound's status rest from their second asking in a millisecond.
// - The tick count rests only from its fourth asking (a deadline's check, then the time noted).
// - A loop that read neither the clock nor a sound's status since its last rest waits for input or
//   a due present, at most 250 ms; a present just before that wait is followed by a drain first.
// - With a controller plugged in (its input does not wake the rest) that wait is 1 ms, as for the others.
// - Without a display connection to watch, every rest is the 1 ms one.
// - In test mode nothing rests: the virtual clock never waits.
void AskKeyState(int virtualKey);
void AskTickCount();
void AskMessage();  // only when the queue is empty
void AskSoundStatus();  // a sample playing's status

// Until `deadline`: runs the pump whenever an event comes in or a present is due, and sleeps in
// between. Returns at once in test mode.
void SleepUntil(Clock::time_point deadline);

// Where the rests take their time and their events from. The real one (loop_rest_source.cpp, its
// wait in loop_rest_linux.cpp) is the steady clock, the pump and the display's connection; a unit
// test puts in a fake clock and event source.
struct Source {
  Clock::time_point (*now)();                        // the current time
  bool (*waitForInput)(Clock::time_point until);     // until input arrives or `until`; false: nothing came
  uint32_t (*eventsSeen)();                          // events the pump has handled so far
  void (*runPump)(bool drainEvents);                 // the pump's pass, now
  bool (*watchesInput)();                            // a connection whose input wakes a wait
  bool (*controllerPlugged)();                       // a controller, whose input does not
  Clock::time_point (*presentDue)();                 // the display's next present (max(): none)
  int (*presents)();                                 // the display's present count
};
// The source the rests use from now on, with every count cleared; null puts back the back end's.
void UseSource(const Source* source);
// Test mode's Install and Remove: the headless back end rests never (the virtual clock never waits).
void UseHeadless(bool headless);

}  // namespace rest
