// SPDX-License-Identifier: GPL-2.0-or-later
// The test back end: virtual clock, scripted keys, no window, nothing read from the environment.
// Only test code installs it; the shipped program never does. Other platform modules keep their
// own test switches (headless display, mouse script, rendered sound) in their headless files, and
// the loop's start-up signs up their resets with AddResetHook so that Remove() puts everything back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testmode {

struct Options {
  uint32_t clockStart = 100000;  // first virtual tick count
  uint32_t clockStep = 1;        // advance per GetTickCount call
};

// Installs the test back end (and resets the generator, the key state, the message queue and
// every registered module). Remove() takes it out again. Install while installed re-installs.
void Install(const Options& options = {});
void Remove();
bool Active();

// Virtual clock. Each GetTickCount call and each key-state query advances it by the clock step, so
// loops that only poll keys (the menu) move through a script as well as busy waits do.
uint32_t Now();                 // current virtual time, without advancing it
void SetClockStep(uint32_t step);
void AdvanceClock(uint32_t milliseconds);

// Key script: at virtual time `time` the key goes down (down = true) or up.
struct KeyEvent {
  uint32_t time;
  int virtualKey;
  bool down;
};
void SetKeyScript(std::vector<KeyEvent> events);  // replaces the script; events are sorted by time
void PressKey(int virtualKey);                     // at once, as a script event at Now()
void ReleaseKey(int virtualKey);
// Convenience: key down at `at`, up `holdFor` ms later.
void TapKey(int virtualKey, uint32_t at, uint32_t holdFor = 30);

// Runs `action` from the platform pump at the first pump pass at or after virtual time `time`
// (screen dumps at checkpoints of a whole-program run, for instance).
void At(uint32_t time, std::function<void()> action);

// Message boxes shown while in test mode, in order (their texts).
const std::vector<std::string>& MessageBoxes();

// Each back-end slot's choice, the core's first (the loop's start-up signs each one up): called
// with true on Install, before the resets, and with false on Remove, after them.
using BackEndSwitch = void (*)(bool headless);
void AddBackEndSwitch(BackEndSwitch use);

// The resets that run on Install and Remove, in the order the loop's start-up signed them up.
using ResetHook = void (*)();
void AddResetHook(ResetHook hook);

// RAII helper for tests.
struct Scope {
  explicit Scope(const Options& options = {}) { Install(options); }
  ~Scope() { Remove(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace testmode
