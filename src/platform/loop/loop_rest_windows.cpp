// SPDX-License-Identifier: GPL-2.0-or-later
// The rests on Windows: there is no X connection to watch, so a rest waits on SDL's own queue (which
// waits on the window's messages) until the next millisecond or the next present. The end of the
// user's session reaches the game as a quit, as a termination signal does on Linux.
#include "platform/system/system_rest.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/system/system_pump.h"
#include "platform/system/system_test_mode.h"

namespace rest {
namespace {

using std::chrono::milliseconds;

constexpr int kKeyQuestions = 256;  // one per virtual-key code
constexpr int kTickQuestion = kKeyQuestions;
constexpr int kMessageQuestion = kKeyQuestions + 1;
constexpr int kSoundQuestion = kKeyQuestions + 2;
constexpr int kQuestions = kKeyQuestions + 3;
// A loop that checks a deadline, then notes the time after acting on it, reads the tick count two or
// three times in one pass; a fourth reading in the same millisecond is a loop going round.
constexpr int kTickReadsBeforeRest = 3;

// One question's answers in the current millisecond with nothing new since.
struct Asked {
  int64_t millisecond = -1;
  uint32_t events = 0;  // the pump's event count then
  int count = 0;
};

struct State {
  std::array<Asked, kQuestions> asked{};
  PresentDue presentDue = nullptr;
  HWND window = nullptr;
  WNDPROC sdlProcedure = nullptr;  // SDL's own window procedure, which ours hands every message on to
};
State data;

int64_t MillisecondOf(Clock::time_point t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

// Until `until` or until an event reaches SDL's queue, whichever comes first. SDL waits on the
// thread's messages meanwhile, so a key, a click or the close box ends the wait at once.
void WaitForInput(Clock::time_point until) {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
    SDL_Delay(static_cast<Uint32>(std::chrono::ceil<milliseconds>(until - Clock::now()).count()));
    return;
  }
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (until <= now || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    // Rounded up: waking early only goes round the loop again.
    const auto wait = std::chrono::ceil<milliseconds>(until - now).count();
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) != 0) return;
  }
}

void Rest(int64_t millisecond) {
  WaitForInput(Clock::time_point(milliseconds(millisecond + 1)));
  pump::RunNow(true);
}

void Ask(int question, int restsFrom) {
  if (testmode::Active()) return;
  Asked& asked = data.asked[question];
  int64_t now = MillisecondOf(Clock::now());
  if (asked.millisecond == now && asked.events == pump::EventsSeen() && asked.count >= restsFrom) {
    Rest(now);
    now = MillisecondOf(Clock::now());
  }
  if (asked.millisecond != now || asked.events != pump::EventsSeen()) asked = Asked{now, pump::EventsSeen(), 0};
  ++asked.count;
}

// Log-off and shut-down ask every window whether the session may end: the answer is yes, and the game
// is asked to close as the close box does. SDL 2 hands these messages on unseen, so the window's
// procedure is ours in front of SDL's.
LRESULT CALLBACK SessionAwareProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && wParam)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    if (message == WM_QUERYENDSESSION) return TRUE;
  }
  return CallWindowProcW(data.sdlProcedure, window, message, wParam, lParam);
}

HWND WindowHandle(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

void WatchSession(HWND window) {
  if (window == data.window) return;
  if (data.window != nullptr && data.sdlProcedure != nullptr) {
    SetWindowLongPtrW(data.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(data.sdlProcedure));
  }
  data.window = window;
  data.sdlProcedure = nullptr;
  if (window == nullptr) return;
  data.sdlProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SessionAwareProcedure)));
}

}  // namespace

void AskKeyState(int virtualKey) {
  if (virtualKey >= 0 && virtualKey < kKeyQuestions) Ask(virtualKey, 1);
}

void AskTickCount() { Ask(kTickQuestion, kTickReadsBeforeRest); }

void AskMessage() { Ask(kMessageQuestion, 1); }

void AskSoundStatus() { Ask(kSoundQuestion, 1); }

void SleepUntil(Clock::time_point deadline) {
  if (testmode::Active()) return;
  pump::RunNow(true);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return;
    Clock::time_point until = deadline;
    // A present that is due but did not happen (a locked primary) is tried again a millisecond on.
    if (data.presentDue) until = std::min(until, std::max(data.presentDue(), now + milliseconds(1)));
    WaitForInput(until);
    pump::RunNow(true);
  }
}

void SetWindow(SDL_Window* window, PresentDue presentDue) {
  data.presentDue = presentDue;
  WatchSession(WindowHandle(window));
}

}  // namespace rest
