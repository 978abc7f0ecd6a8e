// SPDX-License-Identifier: GPL-2.0-or-later
// The pump's headless back end: the test back end's scripts take the place of SDL's events.
#include "platform/core/core_events.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_test_mode_internal.h"
#include "platform/loop/loop_pump.h"

namespace pump {
namespace {

void RunScripts() {
  static bool running = false;  // an action that polls must not re-enter
  if (running) return;
  running = true;
  testmode::internal::ApplyDueKeys();
  const uint32_t now = testmode::Now();
  for (events::TestTickListener listener : events::TestTickListeners()) listener(now);
  testmode::internal::RunDueActions();
  running = false;
}

void Nothing(bool) {}

}  // namespace

const BackEnd kHeadless{.run = RunScripts, .runNow = Nothing};

}  // namespace pump
