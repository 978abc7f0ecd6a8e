// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' waits on Linux: ppoll on the display's connection, and the monotonic clock's sleep.
#include <poll.h>
#include <time.h>

#include <cerrno>

#include "platform/display/display_window.h"
#include "platform/loop/loop_rest_source.h"

namespace rest {
namespace {

timespec TimespecOf(Clock::duration d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d - seconds).count())};
}

}  // namespace

bool WatchesWindowInput() { return DisplayConnection() >= 0; }

bool WaitOnWindowInput(Clock::duration longest) {
  pollfd watched{DisplayConnection(), POLLIN, 0};
  const timespec timeout = TimespecOf(longest);
  return ppoll(&watched, 1, &timeout, nullptr) != 0;
}

void SleepTo(Clock::time_point until) {
  // The steady clock is the monotonic clock.
  const timespec at = TimespecOf(until.time_since_epoch());
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace rest
