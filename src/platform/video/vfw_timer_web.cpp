// SPDX-License-Identifier: GPL-2.0-or-later
// Multimedia timers in the page: a page without shared memory has no threads, so each timer is a due
// time that the rests check (vfwtimer::RunDue), on the one thread; the critical section is its mutex.
#include "platform/video/vfw_timer_web.h"

#include <chrono>
#include <map>
#include <vector>

#include "platform/core/core_loop_hooks.h"
#include "platform/video/vfw.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
  std::chrono::milliseconds period;
  Clock::time_point due;
  TIMECALLBACK callback;
  uintptr_t user;
  bool periodic;
};

// Every running timer by id. Ids count up from 1 and are never given twice.
std::map<uint32_t, Timer> timers;
uint32_t lastId = 0;

}  // namespace

namespace vfwtimer {

void RunDue() {
  if (timers.empty() || loophooks::Loop().pausedAnyThread()) return;  // paused: the video stands still too
  const Clock::time_point now = Clock::now();
  std::vector<uint32_t> due;
  for (const auto& [id, timer] : timers) {
    if (timer.due <= now) due.push_back(id);
  }
  for (const uint32_t id : due) {
    const auto it = timers.find(id);
    if (it == timers.end()) continue;  // killed by an earlier callback
    Timer& timer = it->second;
    const Timer called = timer;
    if (called.periodic) {
      // A late callback is not made up for: the next one is a whole period after the due time, or now.
      timer.due = std::max(timer.due + timer.period, now);
    } else {
      timers.erase(it);
    }
    called.callback(id, 0, called.user, 0, 0);
  }
}

}  // namespace vfwtimer

uint32_t timeSetEvent(uint32_t delay, uint32_t, TIMECALLBACK callback, uintptr_t user, uint32_t flags) {
  if (delay == 0 || !callback) return 0;
  const uint32_t id = ++lastId;
  const auto period = std::chrono::milliseconds(delay);
  timers.emplace(id, Timer{period, Clock::now() + period, callback, user, (flags & TIME_PERIODIC) != 0});
  return id;
}

uint32_t timeKillEvent(uint32_t timerId) { return timers.erase(timerId) != 0 ? TIMERR_NOERROR : TIMERR_NOCANDO; }

void InitializeCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }
void DeleteCriticalSection(CRITICAL_SECTION*) {}
