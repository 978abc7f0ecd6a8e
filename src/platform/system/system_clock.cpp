// The millisecond tick count (the steady clock, or the virtual clock in test mode) and Sleep.
#include "platform/system/system_clock.h"

#include <chrono>

#include "platform/system/system_pause_internal.h"
#include "platform/system/system_rest.h"
#include "platform/system/system_test_mode.h"
#include "platform/system/system_test_mode_internal.h"

uint32_t GetTickCount() {
  rest::AskTickCount();
  pausing::Pump();
  return pausing::GameTime(testmode::Active() ? testmode::internal::TakeTick() : SteadyMilliseconds());
}

uint32_t SteadyMilliseconds() {
  const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

void Sleep(uint32_t milliseconds) {
  rest::SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}
