// SPDX-License-Identifier: GPL-2.0-or-later
// The devices' sign-up for SDL's events and the test clock.
#include "platform/core/core_events.h"

#include "platform/core/core_test_mode.h"

namespace events {
namespace {

// Both lists only grow, in call order: a listener signed up twice stands in its list twice.
struct State {
  std::vector<EventListener> listeners;
  std::vector<TestTickListener> testListeners;
};
State data;

}  // namespace

void AddEventListener(EventListener listener) { data.listeners.push_back(listener); }
void AddTestTickListener(TestTickListener listener) { data.testListeners.push_back(listener); }

void Listen(const DeviceHooks& hooks) {
  AddEventListener(hooks.onEvent);
  AddTestTickListener(hooks.onTestTick);
  // The reset hook is handed to test mode; State keeps only the other two.
  testmode::AddResetHook(hooks.onTestReset);
}

// This is the live list, not a copy: a sign-up while a caller iterates over it may reallocate the
// vector and invalidate the iterators.
const std::vector<EventListener>& EventListeners() { return data.listeners; }
const std::vector<TestTickListener>& TestTickListeners() { return data.testListeners; }

}  // namespace events
