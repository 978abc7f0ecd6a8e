// SPDX-License-Identifier: GPL-2.0-or-later
// Multimedia timers, each a thread that sleeps to its next due time, and the critical section.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/core_loop_hooks.h"
#include "platform/video/vfw.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  bool cancelled = false;
};

// Every running timer by id. Ids count up from 1 and are never given twice.
struct TimerTable {
  std::mutex mutex;
  std::map<uint32_t, std::shared_ptr<Timer>> timers;
  uint32_t lastId = 0;
  ~TimerTable() {
    // Timers still running at exit are stopped so no thread outlives the program's data.
    for (auto& [id, timer] : timers) {
      {
        std::lock_guard<std::mutex> hold(timer->mutex);
        timer->cancelled = true;
      }
      timer->wake.notify_all();
      if (timer->thread.joinable()) timer->thread.join();
    }
  }
};
TimerTable& Table() {
  static TimerTable table;
  return table;
}

void RunTimer(std::shared_ptr<Timer> timer, uint32_t id, uint32_t delay, TIMECALLBACK callback, uintptr_t user,
              bool periodic) {
  const auto period = std::chrono::milliseconds(delay);
  auto due = Clock::now() + period;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(timer->mutex);
      if (timer->wake.wait_until(hold, due, [&] { return timer->cancelled; })) return;
    }
    if (!loophooks::Loop().pausedAnyThread()) callback(id, 0, user, 0, 0);  // paused: the video stands still too
    if (!periodic) return;
    // A late callback is not made up for: the next one is a whole period after the due time, or now.
    due = std::max(due + period, Clock::now());
  }
}

}  // namespace

uint32_t timeSetEvent(uint32_t delay, uint32_t, TIMECALLBACK callback, uintptr_t user, uint32_t flags) {
  if (delay == 0 || !callback) return 0;
  TimerTable& table = Table();
  std::lock_guard<std::mutex> hold(table.mutex);
  const uint32_t id = ++table.lastId;
  auto timer = std::make_shared<Timer>();
  timer->thread = std::thread(RunTimer, timer, id, delay, callback, user, (flags & TIME_PERIODIC) != 0);
  table.timers.emplace(id, std::move(timer));
  return id;
}

uint32_t timeKillEvent(uint32_t timerId) {
  TimerTable& table = Table();
  std::shared_ptr<Timer> timer;
  {
    std::lock_guard<std::mutex> hold(table.mutex);
    const auto it = table.timers.find(timerId);
    if (it == table.timers.end()) return TIMERR_NOCANDO;
    timer = it->second;
    table.timers.erase(it);
  }
  {
    std::lock_guard<std::mutex> hold(timer->mutex);
    timer->cancelled = true;
  }
  timer->wake.notify_all();
  if (timer->thread.get_id() == std::this_thread::get_id()) {
    timer->thread.detach();  // cancelled from its own callback: it ends when the callback returns
  } else {
    timer->thread.join();
  }
  return TIMERR_NOERROR;
}

void InitializeCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }
void DeleteCriticalSection(CRITICAL_SECTION*) {}
