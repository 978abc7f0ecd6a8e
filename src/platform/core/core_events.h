// SPDX-License-Identifier: GPL-2.0-or-later
// Who follows SDL's events and the test clock: the devices sign up here, the loop's pump hands each
// event and each test tick to them in the order they signed up.
#pragma once
#include <cstdint>
#include <vector>

union SDL_Event;

namespace events {

// Listeners see every SDL event, in the order the loop's start-up signed them up, before the pump's own handling.
using EventListener = void (*)(const SDL_Event& event);
void AddEventListener(EventListener listener);
// Called on every test-mode pump pass with the current virtual time (mouse scripts, for instance).
using TestTickListener = void (*)(uint32_t now);
void AddTestTickListener(TestTickListener listener);

// A device that follows SDL's events and the test clock and is put back when the test back end
// comes or goes: the loop's start-up signs its three hooks up, once, in its fixed place in the list.
struct DeviceHooks {
  EventListener onEvent;
  TestTickListener onTestTick;
  void (*onTestReset)();
};
void Listen(const DeviceHooks& hooks);

// For the pump: everyone signed up, in order.
const std::vector<EventListener>& EventListeners();
const std::vector<TestTickListener>& TestTickListeners();

}  // namespace events
