// SPDX-License-Identifier: GPL-2.0-or-later
// The controllers' test switches: a script of plugs, buttons and sticks at virtual times, applied
// on the pump's test ticks as the key script is.
#include "platform/input/input_gamepad_headless.h"

#include <algorithm>

#include "platform/core/core_test_mode.h"
#include "platform/input/input_gamepad.h"

namespace {

using gamepadtest::PadEvent;
using gamepadtest::PadEventKind;

struct Script {
  std::vector<PadEvent> events;  // sorted by time
  // Index of the first event not yet applied; applied ones stay in front of it until ForgetScript.
  size_t next = 0;
};
Script script;

void Insert(const PadEvent& event) {
  // The search starts at the pending part, so an event dated in the past still lands at or after
  // `next` and runs on the next RunScript instead of being skipped.
  const auto pending = script.events.begin() + static_cast<std::ptrdiff_t>(script.next);
  const auto at = std::upper_bound(pending, script.events.end(), event,
                                   [](const PadEvent& a, const PadEvent& b) { return a.time < b.time; });
  script.events.insert(at, event);
}

// Events already due run first, those of the same time included, since Insert puts the new one
// behind them.
void AtOnce(const PadEvent& event) {
  Insert(event);
  gamepad::internal::RunScript(testmode::Now());
}

}  // namespace

namespace gamepad::internal {

void RunScript(uint32_t now) {
  while (script.next < script.events.size() && script.events[script.next].time <= now) {
    Apply(script.events[script.next++]);
  }
}

// List and index go together: an old `next` would point past the end of the emptied list.
void ForgetScript() { script = Script{}; }

}  // namespace gamepad::internal

namespace gamepadtest {

void AddEvents(const std::vector<PadEvent>& events) {
  for (const PadEvent& event : events) Insert(event);
}

void Plug(int pad) { AtOnce({testmode::Now(), pad, PadEventKind::Plug}); }
void Unplug(int pad) { AtOnce({testmode::Now(), pad, PadEventKind::Unplug}); }
void Press(int pad, PadButton button) { AtOnce({testmode::Now(), pad, PadEventKind::Button, static_cast<int>(button), 1}); }
void Release(int pad, PadButton button) { AtOnce({testmode::Now(), pad, PadEventKind::Button, static_cast<int>(button), 0}); }
void Tilt(int pad, PadAxis axis, int value) { AtOnce({testmode::Now(), pad, PadEventKind::Axis, static_cast<int>(axis), value}); }

// Only schedules: with `at` 100 and `holdFor` 30, RunScript applies the press from 100 on and the
// release from 130. With `holdFor` 0 the press still comes first, being inserted first.
void TapButton(int pad, PadButton button, uint32_t at, uint32_t holdFor) {
  Insert({at, pad, PadEventKind::Button, static_cast<int>(button), 1});
  Insert({at + holdFor, pad, PadEventKind::Button, static_cast<int>(button), 0});
}

int PluggedPads() { return gamepad::internal::PluggedCount(); }

}  // namespace gamepadtest
