// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' real source: the steady clock, SDL's queue and the display's connection for input, the
// pump's pass and its event count, the display's presents and the controllers.
#include "platform/loop/loop_rest_source.h"

#include <SDL.h>

#include "platform/display/display_window.h"
#include "platform/input/input_gamepad.h"
#include "platform/loop/loop_pump.h"

namespace rest {
namespace {

Clock::time_point Now() { return Clock::now(); }

// Until `until`, or until input arrives for the window, whichever comes first. Where that cannot be
// watched it sleeps to `until`: input then waits at most that long.
// Answers false only when it knows that nothing came in.
bool WaitForInput(Clock::time_point until) {
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  const Clock::time_point now = Clock::now();
  if (until <= now) return true;
  if (WatchesWindowInput()) return WaitOnWindowInput(until - now);
  SleepTo(until);
  return true;
}

void RunPump(bool drainEvents) { pump::RunNow(drainEvents); }

}  // namespace

const Source kRealSource{
    .now = Now,
    .waitForInput = WaitForInput,
    .eventsSeen = pump::EventsSeen,
    .runPump = RunPump,
    .watchesInput = WatchesWindowInput,
    .controllerPlugged = gamepad::AnyPlugged,
    .presentDue = DisplayPresentDue,
    .presents = DisplayPresentCount,
};

}  // namespace rest
