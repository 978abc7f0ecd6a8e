// SPDX-License-Identifier: GPL-2.0-or-later
// The pause's test switches: the window's focus taken away and given back at virtual times.
#include "platform/loop/loop_pause_headless.h"

#include <algorithm>
#include <vector>

#include "platform/loop/loop_pause_internal.h"

namespace {

struct FocusEvent {
  uint32_t time;
  bool focused;
};

struct Script {
  std::vector<FocusEvent> events;  // sorted by time
  size_t next = 0;
};
Script script;

void Insert(const FocusEvent& event) {
  auto later = [](const FocusEvent& a, const FocusEvent& b) { return a.time < b.time; };
  const auto pending = script.events.begin() + static_cast<std::ptrdiff_t>(script.next);
  script.events.insert(std::upper_bound(pending, script.events.end(), event, later), event);
}

}  // namespace

namespace pausing {

void RunFocusScript(uint32_t now) {
  while (script.next < script.events.size() && script.events[script.next].time <= now) {
    FocusChanged(script.events[script.next++].focused);
  }
}

void ForgetFocusScript() { script = Script{}; }

}  // namespace pausing

namespace pausetest {

void LoseFocus(uint32_t away, uint32_t back) {
  back = std::max(back, away);  // a focus that never came back would hold a paused test for ever
  Insert({away, false});
  Insert({back, true});
}

bool Paused() { return pausing::Paused(); }
bool SoundHeld() { return pausing::SoundHeld(); }
uint32_t StoodStill() { return pausing::StoodStill(); }

}  // namespace pausetest
