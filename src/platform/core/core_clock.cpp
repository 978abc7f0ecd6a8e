// SPDX-License-Identifier: GPL-2.0-or-later
// The steady clock's milliseconds.
#include "platform/core/core_clock.h"

#include <chrono>

uint32_t SteadyMilliseconds() {
  const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
  // Keeps the low 32 bits, so the value wraps after about 49.7 days; unsigned differences stay
  // right across one wrap.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}
