// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' waits on Windows: there is no X connection to watch, so a rest waits on SDL's own queue,
// which waits on the window's messages; sleeps are SDL's.
#include <SDL.h>

#include <chrono>

#include "platform/loop/loop_rest_source.h"
#include "platform/loop/loop_session.h"

namespace rest {

// Every real run rests, so this is where the end of the session starts to be followed.
bool WatchesWindowInput() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  session::FollowSessionEnd();
  return true;
}

bool WaitOnWindowInput(Clock::duration longest) {
  // Rounded up: waking early only goes round the loop again.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(longest).count();
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) != 0;
}

void SleepTo(Clock::time_point until) {
  const Clock::time_point now = Clock::now();
  if (until > now) SDL_Delay(static_cast<Uint32>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
}

}  // namespace rest
