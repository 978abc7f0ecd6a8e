// The rests between the game's questions and the platform's Sleep: waits for the next event, the
// next millisecond or the next present, never longer, so the game's timing stays on the millisecond.
#include "platform/loop/loop_rest.h"

#include <SDL.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/display/display_window.h"
#include "platform/input/input_gamepad.h"
#include "platform/loop/loop_pump.h"
#include "platform/core/core_test_mode.h"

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
// Events reach Xlib's own queue without a sound on the connection only when something else read the
// connection, above all a present: after one the events are drained, and every so often anyway.
constexpr auto kDrainAtLeastEvery = std::chrono::milliseconds(16);
// A loop that never reads the clock (the menu, a picture screen waiting for a key) can only see
// something new when input comes in or the screen is due: it rests until then, but never longer
// than this, so anything that reaches SDL's queue without a sound on the connection is still seen.
constexpr auto kLongestRest = std::chrono::milliseconds(20);

// One question's answers in the current millisecond with nothing new since.
struct Asked {
  int64_t millisecond = -1;
  uint32_t events = 0;  // the pump's event count then
  int count = 0;
};

struct State {
  std::array<Asked, kQuestions> asked{};
  Clock::time_point lastDrain{};
  int presentsAtDrain = 0;  // the display's present count at the last drain
  bool clockReadSinceRest = true;  // the game read the tick count since the last rest
};
State data;

int64_t MillisecondOf(Clock::time_point t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

timespec TimespecOf(Clock::duration d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d - seconds).count())};
}

// Until `until`, or until input arrives on the display's connection, whichever comes first. Where
// the connection cannot be watched it sleeps to `until`: input then waits at most that long.
// Answers false only when it knows that nothing came in.
bool WaitForInput(Clock::time_point until) {
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  const Clock::time_point now = Clock::now();
  if (until <= now) return true;
  if (DisplayConnection() >= 0) {
    pollfd watched{DisplayConnection(), POLLIN, 0};
    const timespec timeout = TimespecOf(until - now);
    return ppoll(&watched, 1, &timeout, nullptr) != 0;
  }
  // The steady clock is the monotonic clock.
  const timespec at = TimespecOf(until.time_since_epoch());
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
  return true;
}

bool ControllerPlugged() { return gamepad::AnyPlugged(); }

void NoteDrain(Clock::time_point now) {
  data.lastDrain = now;
  data.presentsAtDrain = DisplayPresentCount();
}

// After a rest: the pump's pass, draining SDL's events when some may have come. Events that the
// display's library read off the connection itself (while presenting) are not seen there, so a
// drain still comes every few milliseconds.
void RunAfterRest(bool inputMayHaveCome) {
  const Clock::time_point now = Clock::now();
  // A controller's input comes through its own device, not the display's connection.
  const bool drain = inputMayHaveCome || DisplayPresentCount() != data.presentsAtDrain ||
                     now - data.lastDrain >= kDrainAtLeastEvery || ControllerPlugged();
  if (drain) NoteDrain(now);
  pump::RunNow(drain);
}

// The rest of a loop that does not watch the clock: until input comes in, a present is due or the
// longest rest has passed. Events the display's library has already read off the connection are
// drained first, so the connection's silence means nothing is waiting.
void RestUntilSomethingNew(Clock::time_point now) {
  const uint32_t before = pump::EventsSeen();
  pump::RunNow(true);
  NoteDrain(now);
  if (pump::EventsSeen() != before) return;
  Clock::time_point until = now + kLongestRest;
  // The pass above presented whatever was due; one still due (a locked primary) is tried again a
  // millisecond on.
  until = std::min(until, std::max(DisplayPresentDue(), now + milliseconds(1)));
  if (WaitForInput(until)) {
    RunAfterRest(true);
  } else {
    pump::RunNow(false);  // the connection stayed silent: nothing to drain
  }
}

void Rest(int64_t millisecond) {
  // A controller's input comes through its own device, which the rest does not watch.
  if (data.clockReadSinceRest || DisplayConnection() < 0 || ControllerPlugged()) {
    RunAfterRest(WaitForInput(Clock::time_point(milliseconds(millisecond + 1))));
  } else {
    RestUntilSomethingNew(Clock::now());
  }
  data.clockReadSinceRest = false;
}

void Ask(int question, int restsFrom) {
  if (testmode::Active()) return;
  // A sample's status moves on with time, like the clock: a loop that waits on it rests a millisecond.
  if (question == kTickQuestion || question == kSoundQuestion) data.clockReadSinceRest = true;
  Asked& asked = data.asked[question];
  int64_t now = MillisecondOf(Clock::now());
  if (asked.millisecond == now && asked.events == pump::EventsSeen() && asked.count >= restsFrom) {
    Rest(now);
    now = MillisecondOf(Clock::now());
  }
  if (asked.millisecond != now || asked.events != pump::EventsSeen()) asked = Asked{now, pump::EventsSeen(), 0};
  ++asked.count;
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
  RunAfterRest(true);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return;
    Clock::time_point until = deadline;
    // A present that is due but did not happen (a locked primary) is tried again a millisecond on.
    until = std::min(until, std::max(DisplayPresentDue(), now + milliseconds(1)));
    RunAfterRest(WaitForInput(until));
  }
}


}  // namespace rest
