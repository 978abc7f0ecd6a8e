// SPDX-License-Identifier: GPL-2.0-or-later
// The test back end's core: the virtual clock, the key script, recorded message boxes and the resets.
#include "platform/core/core_test_mode.h"

#include <algorithm>

#include "platform/core/core_loop_hooks.h"
#include "platform/core/core_rand.h"
#include "platform/core/core_test_mode_internal.h"

namespace testmode {
namespace {

// Holds a test run's virtual time, key script, timed actions and recorded texts in one shared
// state. Time stands still until TakeTick or AdvanceClock adds to it, and what has come due takes
// effect when ApplyDueKeys or RunDueActions is next called. Keys leave through the loop's
// scriptKey hook, so the loop's start-up must come before Install.
struct State {
  bool active = false;
  uint32_t now = 0;
  uint32_t step = 1;
  std::vector<KeyEvent> script;
  size_t nextEvent = 0;
  std::vector<std::string> messageBoxes;
  std::vector<std::pair<uint32_t, std::function<void()>>> actions;
};
State data;

// The list is built at the first call, so a sign-up works however early it comes.
std::vector<ResetHook>& Hooks() {
  static std::vector<ResetHook> hooks;
  return hooks;
}

// Leaves the clock, its step and the active flag alone; the sign-up lists also stay for the next
// Install.
void ResetEverything() {
  data.script.clear();
  data.nextEvent = 0;
  data.messageBoxes.clear();
  data.actions.clear();
  ResetRand();
  internal::ResetWindows();
  for (ResetHook hook : Hooks()) hook();
}

std::vector<BackEndSwitch>& Switches() {
  static std::vector<BackEndSwitch> switches;
  return switches;
}

// The back ends are chosen here, once: the headless ones while installed, the real ones otherwise.
void UseHeadless(bool headless) {
  for (BackEndSwitch use : Switches()) use(headless);
}

}  // namespace

void Install(const Options& options) {
  loophooks::RequireStart("testmode::Install");
  data.active = true;
  data.now = options.clockStart;
  data.step = options.clockStep;
  UseHeadless(true);
  ResetEverything();
}

void Remove() {
  // A second Remove therefore runs no hooks and switches nothing.
  if (!data.active) return;
  ResetEverything();
  UseHeadless(false);
  data.active = false;
}

bool Active() { return data.active; }

uint32_t Now() { return data.now; }
void SetClockStep(uint32_t step) { data.step = step; }
void AdvanceClock(uint32_t milliseconds) { data.now += milliseconds; }

void SetKeyScript(std::vector<KeyEvent> events) {
  // Stable, so a press and a release given for the same time keep their order.
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.time < b.time; });
  data.script = std::move(events);
  data.nextEvent = 0;
}

namespace {
// Inserts one event into the pending part of the script, keeping it sorted.
void InsertEvent(const KeyEvent& event) {
  // Events before nextEvent are already applied; one inserted among them would never run.
  auto first = data.script.begin() + static_cast<std::ptrdiff_t>(data.nextEvent);
  auto at = std::upper_bound(first, data.script.end(), event,
                             [](const KeyEvent& a, const KeyEvent& b) { return a.time < b.time; });
  data.script.insert(at, event);
}
}  // namespace

void PressKey(int virtualKey) {
  // Pending events due by now go first, as this one lands behind equal times.
  InsertEvent({data.now, virtualKey, true});
  internal::ApplyDueKeys();
}

void ReleaseKey(int virtualKey) {
  InsertEvent({data.now, virtualKey, false});
  internal::ApplyDueKeys();
}

void TapKey(int virtualKey, uint32_t at, uint32_t holdFor) {
  InsertEvent({at, virtualKey, true});
  InsertEvent({at + holdFor, virtualKey, false});
}

void At(uint32_t time, std::function<void()> action) { data.actions.emplace_back(time, std::move(action)); }

const std::vector<std::string>& MessageBoxes() { return data.messageBoxes; }

void AddBackEndSwitch(BackEndSwitch use) { Switches().push_back(use); }

void AddResetHook(ResetHook hook) {
  auto& hooks = Hooks();
  // A hook signed up twice still runs once per reset.
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

namespace internal {

uint32_t TakeTick() {
  // With the default options the first call gives 100000 and the next 100001.
  const uint32_t tick = data.now;
  data.now += data.step;
  return tick;
}

void ApplyDueKeys() {
  while (data.nextEvent < data.script.size() && data.script[data.nextEvent].time <= data.now) {
    // The index moves on before the hook runs, so no event is applied twice.
    const KeyEvent& event = data.script[data.nextEvent++];
    loophooks::Loop().scriptKey(event.virtualKey, event.down);
  }
}

void RunDueActions() {
  // An action may schedule another: take the due ones out before running them.
  std::vector<std::function<void()>> due;
  for (auto it = data.actions.begin(); it != data.actions.end();) {
    if (it->first <= data.now) {
      due.push_back(std::move(it->second));
      it = data.actions.erase(it);
    } else {
      ++it;
    }
  }
  // Runs in the order of the At calls, not by time: at 250, an action for 200 added before one for
  // 100 goes first. Whatever these schedule waits for the next call, even if already due.
  for (auto& action : due) action();
}

void RecordMessageBox(const std::string& text) { data.messageBoxes.push_back(text); }

}  // namespace internal
}  // namespace testmode
