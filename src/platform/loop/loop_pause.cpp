// SPDX-License-Identifier: GPL-2.0-or-later
// The pause: a lost focus, a minimised window or the pause keys hold the game's calls, stop its clock
// and the sound, keep key presses from it and dim the picture; on screens that wait for the player
// only the sound stops.
#include "platform/loop/loop_pause.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/core/core_events.h"
#include "platform/core/core_keys.h"
#include "platform/core/core_window.h"
#include "platform/input/input_key_state.h"
#include "platform/sound/sound_kit.h"
#include "platform/core/core_host.h"
#include "platform/loop/loop_pause_internal.h"
#include "platform/loop/loop_pump.h"
#include "platform/core/core_test_mode.h"

namespace {

struct State {
  FocusPause what = FocusPause::SoundOnly;
  bool focused = true;
  bool visible = true;
  bool keyPaused = false;      // P or Pause on a screen that pauses everything
  bool escapeHidden = false;   // the Escape that ended a key pause, until it is released
  bool stopped = false;        // the clock stands still (everything is paused)
  uint32_t stoppedAt = 0;      // raw time when it stopped
  uint32_t stoodStill = 0;     // raw milliseconds of every finished stop
  bool soundHeld = false;
};
State data;
std::atomic<bool> pausedAnyThread{false};

bool IsPauseKey(int virtualKey) { return virtualKey == VK_P || virtualKey == VK_PAUSE; }

uint32_t RawNow() { return host::Installed().now(); }

// Brings the clock and the sound in line with the focus, the key pause and the screen. A close
// request ends every pause, so the program can wind down through its usual sequence.
void Apply() {
  const bool away = !data.focused || !data.visible;
  const bool closing = CloseRequested();
  const bool everything = !closing && (data.keyPaused || (away && data.what == FocusPause::Everything));
  const bool sound = everything || (away && !closing);
  if (everything != data.stopped) {
    const uint32_t now = RawNow();
    if (everything) {
      data.stoppedAt = now;
    } else {
      data.stoodStill += now - data.stoppedAt;
    }
    data.stopped = everything;
    pausedAnyThread.store(everything);
  }
  if (sound != data.soundHeld) {
    data.soundHeld = sound;
    KitHoldOutput(sound);
  }
}

void OnEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: pausing::FocusChanged(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: pausing::FocusChanged(true); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: pausing::VisibilityChanged(false); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: pausing::VisibilityChanged(true); break;
    default: break;
  }
}

void Reset() {
  data = State{};
  pausedAnyThread.store(false);
  pausing::ForgetFocusScript();
}

}  // namespace

void SetFocusPause(FocusPause what) {
  data.what = what;
  if (what == FocusPause::SoundOnly) data.keyPaused = false;
  Apply();
}

namespace pausing {

const events::DeviceHooks kDevice{.onEvent = OnEvent, .onTestTick = RunFocusScript, .onTestReset = Reset};

void Pump() {
  pump::Run();
  static bool holding = false;  // a test action that asks the clock from inside the hold returns
  if (holding) return;
  holding = true;
  while (Paused()) {
    host::Installed().holdMoment();
    pump::Run();
  }
  holding = false;
}

uint32_t GameTime(uint32_t raw) { return Paused() ? data.stoppedAt - data.stoodStill : raw - data.stoodStill; }

bool Paused() {
  if (data.stopped && CloseRequested()) Apply();
  return data.stopped;
}

bool PausedAnyThread() { return pausedAnyThread.load(std::memory_order_relaxed); }

bool HidesKey(int virtualKey) {
  if (Paused() || IsPauseKey(virtualKey)) return true;
  if (virtualKey != VK_ESCAPE || !data.escapeHidden) return false;
  if (!keystate::KeyHeld(VK_ESCAPE) || CloseRequested()) data.escapeHidden = false;
  return data.escapeHidden;
}

bool TakesKeyPress(int virtualKey) {
  if (IsPauseKey(virtualKey)) {
    if (data.what == FocusPause::Everything) {
      data.keyPaused = !data.keyPaused;
      Apply();
    }
    return true;
  }
  if (data.keyPaused && virtualKey == VK_ESCAPE) {
    data.keyPaused = false;
    data.escapeHidden = true;
    Apply();
    return true;
  }
  return Paused();
}

void FocusChanged(bool focused) {
  data.focused = focused;
  Apply();
}

void VisibilityChanged(bool visible) {
  data.visible = visible;
  Apply();
}

bool SoundHeld() { return data.soundHeld; }

uint32_t StoodStill() { return data.stopped ? data.stoodStill + (RawNow() - data.stoppedAt) : data.stoodStill; }

}  // namespace pausing
