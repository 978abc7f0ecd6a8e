// The millisecond tick count (the steady clock, or the virtual clock in test mode) and Sleep.
#include "platform/loop/loop_clock.h"

#include <chrono>

#include "platform/core/core_clock.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_test_mode_internal.h"
#include "platform/loop/loop_pause_internal.h"
#include "platform/loop/loop_rest.h"

uint32_t GetTickCount() {
  rest::AskTickCount();
  pausing::Pump();
  return pausing::GameTime(testmode::Active() ? testmode::internal::TakeTick() : SteadyMilliseconds());
}

void Sleep(uint32_t milliseconds) {
  rest::SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}
