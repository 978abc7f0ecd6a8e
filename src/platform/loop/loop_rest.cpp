// SPDX-License-Identifier: GPL-2.0-or-later
// The rests between the game's questions and the platform's Sleep: waits for the next event, the
// next millisecond or the next present, never longer, so the game's timing stays on the millisecond.
#include "platform/loop/loop_rest.h"

#include <algorithm>
#include <array>

#include "platform/core/core_back_end.h"
#include "platform/loop/loop_rest_source.h"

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
// than this, so what reaches SDL's queue without a sound on the connection (a controller plugged
// in, an audio device gone) is still seen soon. Each wake costs about 0.1 ms of CPU time.
constexpr auto kLongestRest = std::chrono::milliseconds(250);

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
constinit BackEndSlot<Source> installed{&kRealSource, nullptr};  // null in test mode, where nothing rests
const Source* source = nullptr;           // a unit test's, over the back end's

// The source in use; null when nothing rests.
const Source* Current() { return source != nullptr ? source : installed.Get(); }

int64_t MillisecondOf(Clock::time_point t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

void NoteDrain(const Source& src, Clock::time_point now) {
  data.lastDrain = now;
  data.presentsAtDrain = src.presents();
}

// After a rest: the pump's pass, draining SDL's events when some may have come. Events that the
// display's library read off the connection itself (while presenting) are not seen there, so a
// drain still comes every few milliseconds.
void RunAfterRest(const Source& src, bool inputMayHaveCome) {
  const Clock::time_point now = src.now();
  // A controller's input comes through its own device, not the display's connection.
  const bool drain = inputMayHaveCome || src.presents() != data.presentsAtDrain ||
                     now - data.lastDrain >= kDrainAtLeastEvery || src.controllerPlugged();
  if (drain) NoteDrain(src, now);
  src.runPump(drain);
}

// The rest of a loop that does not watch the clock: until input comes in, a present is due or the
// longest rest has passed. Events the display's library has already read off the connection are
// drained first, so the connection's silence means nothing is waiting.
void RestUntilSomethingNew(const Source& src, Clock::time_point now) {
  const uint32_t before = src.eventsSeen();
  const int presents = src.presents();
  src.runPump(true);
  // A present reads what came meanwhile off the connection into the library's own queue, where
  // the wait below would not see it: drained again.
  if (src.presents() != presents) src.runPump(true);
  NoteDrain(src, now);
  if (src.eventsSeen() != before) return;
  Clock::time_point until = now + kLongestRest;
  // The pass above presented whatever was due; one still due (a locked primary) is tried again a
  // millisecond on.
  until = std::min(until, std::max(src.presentDue(), now + milliseconds(1)));
  if (src.waitForInput(until)) {
    RunAfterRest(src, true);
  } else {
    src.runPump(false);  // the connection stayed silent: nothing to drain
  }
}

void Rest(const Source& src, int64_t millisecond) {
  // A controller's input comes through its own device, which the rest does not watch.
  if (data.clockReadSinceRest || !src.watchesInput() || src.controllerPlugged()) {
    RunAfterRest(src, src.waitForInput(Clock::time_point(milliseconds(millisecond + 1))));
  } else {
    RestUntilSomethingNew(src, src.now());
  }
  data.clockReadSinceRest = false;
}

void Ask(int question, int restsFrom) {
  const Source* current = Current();
  if (current == nullptr) return;
  const Source& src = *current;
  // A sample's status moves on with time, like the clock: a loop that waits on it rests a millisecond.
  if (question == kTickQuestion || question == kSoundQuestion) data.clockReadSinceRest = true;
  Asked& asked = data.asked[question];
  int64_t now = MillisecondOf(src.now());
  if (asked.millisecond == now && asked.events == src.eventsSeen() && asked.count >= restsFrom) {
    Rest(src, now);
    now = MillisecondOf(src.now());
  }
  if (asked.millisecond != now || asked.events != src.eventsSeen()) asked = Asked{now, src.eventsSeen(), 0};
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
  const Source* current = Current();
  if (current == nullptr) return;
  const Source& src = *current;
  RunAfterRest(src, true);
  for (;;) {
    const Clock::time_point now = src.now();
    if (now >= deadline) return;
    Clock::time_point until = deadline;
    // A present that is due but did not happen (a locked primary) is tried again a millisecond on.
    until = std::min(until, std::max(src.presentDue(), now + milliseconds(1)));
    RunAfterRest(src, src.waitForInput(until));
  }
}


void UseHeadless(bool headless) { installed.UseHeadless(headless); }

void UseSource(const Source* use) {
  source = use;
  data = State{};
}

}  // namespace rest
