// SPDX-License-Identifier: GPL-2.0-or-later
// The millisecond tick count (the steady clock, or the virtual clock in test mode) and Sleep.
#include "platform/loop/loop_clock.h"

#include <chrono>

#include "platform/core/core_host.h"
#include "platform/loop/loop_pause_internal.h"
#include "platform/loop/loop_rest.h"

uint32_t GetTickCount() {
  rest::AskTickCount();
  pausing::Pump();
  return pausing::GameTime(host::Installed().takeTick());
}

void Sleep(uint32_t milliseconds) {
  rest::SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}
