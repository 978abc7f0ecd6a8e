// SPDX-License-Identifier: GPL-2.0-or-later
// The key state the game reads, the scancodes behind each key, and the two corrections for fast
// machines (a short press seen once, a key held into a new screen ignored until released).
#include "platform/input/input_key_state.h"

#include <SDL.h>

#include <array>

#include "platform/core/core_keys.h"
#include "platform/core/core_loop_hooks.h"
#include "platform/core/core_window.h"
#include "platform/core/core_window_internal.h"
#include "platform/input/input_gamepad.h"
#include "platform/input/input_key_names.h"

namespace keystate {
namespace {

struct State {
  std::array<bool, 256> held{};
  // Down when a screen began (or taken by the platform): reads as up until released.
  std::array<bool, 256> stale{};
  // Went down since the game last read it: reads as down once, however short the press.
  std::array<bool, 256> tapped{};
  // Every press the game may see, counted: the game's repeat delay tells a new press by it.
  std::array<uint32_t, 256> presses{};
};
State data;

// The keys the game reads, and the SDL scancodes that hold them down.
struct KeyMapping {
  int virtualKey;
  SDL_Scancode scancodes[2];
};
constexpr KeyMapping kKeyMap[] = {
    {VK_ESCAPE, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN}},
    {VK_RETURN, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
    {VK_SPACE, {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN}},
    {VK_SHIFT, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
    {VK_CONTROL, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {VK_MENU, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
    {VK_LEFT, {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN}},
    {VK_UP, {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN}},
    {VK_RIGHT, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN}},
    {VK_DOWN, {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN}},
    {VK_P, {SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN}},
    {VK_PAUSE, {SDL_SCANCODE_PAUSE, SDL_SCANCODE_UNKNOWN}},
    {VK_F2, {SDL_SCANCODE_F2, SDL_SCANCODE_UNKNOWN}},
};

bool Known(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

// The keyboard let go of the key: it is released only if no controller still holds it.
void KeyboardLetGo(int virtualKey) {
  if (!gamepad::Holds(virtualKey)) data.stale[virtualKey] = false;
}

}  // namespace

ScancodeKeys VirtualKeysOf(int scancode) {
  ScancodeKeys held;
  for (const KeyMapping& mapping : kKeyMap) {
    if (mapping.scancodes[0] == scancode || mapping.scancodes[1] == scancode) held.keys[0] = mapping.virtualKey;
  }
  held.keys[1] = NamedGameKeyOf(scancode);  // a key the player chose for the game
  return held;
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  const bool altEnter = (key.keysym.mod & KMOD_ALT) != 0 &&
                        (key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER);
  return altEnter || key.keysym.scancode == SDL_SCANCODE_F11;
}

void TakeKey(int virtualKey) {
  if (!Known(virtualKey)) return;
  data.stale[virtualKey] = true;
  data.tapped[virtualKey] = false;
}

// The key state is SDL's keyboard state, read after the events are drained.
void ReadKeyboardState() {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (const KeyMapping& mapping : kKeyMap) {
    bool down = false;
    for (SDL_Scancode code : mapping.scancodes) {
      if (code != SDL_SCANCODE_UNKNOWN && code < count && keys[code]) down = true;
    }
    SetKeyHeld(mapping.virtualKey, down);
  }
  ForEachNamedKey([](int gameKey, int scancode) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    SetKeyHeld(gameKey, scancode < count && keys[scancode]);
  });
}

bool KeyHeld(int virtualKey) {
  if (virtualKey == VK_ESCAPE && CloseRequested()) return true;  // see CloseRequested()
  if (!Known(virtualKey)) return false;
  const bool down = data.held[virtualKey] || gamepad::Holds(virtualKey);
  if (!down) data.stale[virtualKey] = false;  // released, on the keyboard or a controller
  return (down && !data.stale[virtualKey]) || data.tapped[virtualKey];
}

bool ReadKey(int virtualKey) {
  const bool down = KeyHeld(virtualKey);
  if (Known(virtualKey)) data.tapped[virtualKey] = false;
  return down;
}

uint32_t PressCount(int virtualKey) { return Known(virtualKey) ? data.presses[virtualKey] : 0; }

void SetKeyHeld(int virtualKey, bool held) {
  if (!Known(virtualKey)) return;
  data.held[virtualKey] = held;
  if (!held) KeyboardLetGo(virtualKey);
}

void KeyPressed(int virtualKey) {
  // The pause's own: no message, nothing to see later.
  if (loophooks::Loop().takesKeyPress(virtualKey)) return;
  if (Known(virtualKey)) {
    data.tapped[virtualKey] = true;
    ++data.presses[virtualKey];
  }
  window::internal::PostKeyDown(virtualKey);
}

void KeyReleased(int virtualKey) {
  if (Known(virtualKey)) KeyboardLetGo(virtualKey);
}

void ScriptKey(int virtualKey, bool down) {
  if (!Known(virtualKey)) return;
  const bool wasDown = data.held[virtualKey];
  SetKeyHeld(virtualKey, down);
  if (down && !wasDown) {
    NoteKeyPress(ScancodeOfGameKey(virtualKey));
    KeyPressed(virtualKey);
  }
}

void IgnoreHeldKeys() {
  for (int key = 0; key < 256; ++key) data.stale[key] = data.held[key] || gamepad::Holds(key);
  data.tapped.fill(false);
}

void Reset() { data = State{}; }

}  // namespace keystate
