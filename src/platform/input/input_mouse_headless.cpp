// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's test switches: the script of movements, wheel turns and presses at virtual times, a
// mouse without a wheel, and the steps of setting the mouse up (or a read) made to fail.
#include <algorithm>

#include "platform/input/input_mouse_internal.h"

namespace {

struct Script {
  std::vector<mousetest::MouseEvent> events;
  size_t next = 0;
  bool failing[6] = {};
  bool noWheel = false;
};
Script script;

bool Failing(mousetest::Step step) { return script.failing[static_cast<int>(step)]; }

}  // namespace

namespace mouse::internal {

const StepFaults kScriptedFaults{.fails = Failing};

void RunScript(uint32_t now) {
  while (script.next < script.events.size() && script.events[script.next].time <= now) {
    const mousetest::MouseEvent& event = script.events[script.next++];
    MoveBy(event.dx, event.dy, script.noWheel ? 0 : event.wheel);
    SetScriptedButton(event.button, event.down);
  }
}

void ForgetScript() { script = Script{}; }

}  // namespace mouse::internal

namespace mousetest {

void SetMouseScript(std::vector<MouseEvent> events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const MouseEvent& a, const MouseEvent& b) { return a.time < b.time; });
  script.events = std::move(events);
  script.next = 0;
}

void RemoveWheel() { script.noWheel = true; }

void FailStep(Step step) { script.failing[static_cast<int>(step)] = true; }

}  // namespace mousetest
