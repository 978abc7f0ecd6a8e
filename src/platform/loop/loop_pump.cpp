// SPDX-License-Identifier: GPL-2.0-or-later
// The platform pump: SDL's events become the key state and window messages the game polls, and the
// display gets its chance to present. In test mode the scripts take SDL's place.
#include "platform/loop/loop_pump.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/core_back_end.h"
#include "platform/core/core_events.h"
#include "platform/core/core_window.h"
#include "platform/display/display_window.h"
#include "platform/input/input_gamepad.h"
#include "platform/input/input_key_names.h"
#include "platform/input/input_key_state.h"
#include "platform/loop/loop_pause_internal.h"

namespace pump {
namespace {

struct State {
  std::chrono::steady_clock::time_point lastWork{};
  uint32_t events = 0;  // SDL events handled so far
};
State data;

void HandleEvent(const SDL_Event& event) {
  // Listeners run before the key handling below, so a focus or visibility change has already
  // reached the pause when the rest of the event is handled.
  for (events::EventListener listener : events::EventListeners()) listener(event);
  switch (event.type) {
    case SDL_KEYDOWN:
      if (keystate::IsFullscreenToggle(event.key)) {
        // Auto-repeat of a held toggle still lands in this branch, so the window switches once per
        // press and the repeats never count as ordinary keys.
        if (!event.key.repeat) DisplayToggleFullscreen();
        for (int vk : keystate::VirtualKeysOf(event.key.keysym.scancode).keys) keystate::TakeKey(vk);
      } else if (!event.key.repeat) {
        NoteKeyPress(event.key.keysym.scancode);
        for (int vk : keystate::VirtualKeysOf(event.key.keysym.scancode).keys) {
          // A zero entry stands for no key and is skipped.
          if (vk != 0) keystate::KeyPressed(vk);
        }
      }
      break;
    case SDL_KEYUP:
      for (int vk : keystate::VirtualKeysOf(event.key.keysym.scancode).keys) {
        if (vk != 0) keystate::KeyReleased(vk);
      }
      break;
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
      break;
    default:
      break;
  }
}

void Work(std::chrono::steady_clock::time_point now, bool drainEvents) {
  // Stamped before the video check, so a pass that finds no video still starts the millisecond
  // that RunReal waits out.
  data.lastWork = now;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  gamepad::Start();
  if (drainEvents) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      HandleEvent(event);
      ++data.events;
    }
    keystate::ReadKeyboardState();
  }
  // Asked after the events are drained, so a focus lost in this pass already shows in this
  // picture. It presents even when draining was skipped.
  if (DisplayWindowOpen()) DisplayPresent(pausing::Paused());
}

void RunReal() {
  const auto now = std::chrono::steady_clock::now();
  // After a pass at 10.0 ms, a call at 10.4 ms returns here and one at 11.0 ms works.
  if (now - data.lastWork < std::chrono::milliseconds(1)) return;
  Work(now, true);
}

// Skips the millisecond test but still moves lastWork, so a Run straight after it does nothing.
void RunRealNow(bool drainEvents) { Work(std::chrono::steady_clock::now(), drainEvents); }

constinit BackEndSlot<BackEnd> installed{&kReal, &kHeadless};

}  // namespace

const BackEnd kReal{.run = RunReal, .runNow = RunRealNow};

void Run() { installed->run(); }

void RunNow(bool drainEvents) { installed->runNow(drainEvents); }

void UseHeadless(bool headless) { installed.UseHeadless(headless); }

uint32_t EventsSeen() { return data.events; }

}  // namespace pump
