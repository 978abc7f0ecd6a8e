// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' waits on Windows: there is no X connection to watch, so a rest waits on the thread's
// message queue, the window's input; sleeps are SDL's.
#include <SDL.h>
#include <windows.h>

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

// The wait only watches the queue and takes no message from it. SDL's own wait would turn the
// messages into SDL events behind the marker where the pump's drain stops, while SDL's keyboard
// state already shows them: a key would then read as held before its press is seen, and that press
// would count again at the next read (one tap, two steps in the menu).
bool WaitOnWindowInput(Clock::duration longest) {
  // Rounded up: waking early only goes round the loop again.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(longest).count();
  const DWORD woke =
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return woke != WAIT_TIMEOUT;
}

void SleepTo(Clock::time_point until) {
  const Clock::time_point now = Clock::now();
  if (until > now) SDL_Delay(static_cast<Uint32>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
}

}  // namespace rest
