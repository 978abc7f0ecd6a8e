// SPDX-License-Identifier: GPL-2.0-or-later
// The key state the game's key questions read, by virtual-key code (0..255), with what the game
// controllers hold, and the SDL scancodes that hold each key down. Internal to src/platform.
#pragma once
#include <cstdint>

struct SDL_KeyboardEvent;

namespace keystate {

// A key reads as down while it is held, unless it was already down when the game last called
// IgnoreHeldKeys (or the platform took its press) and has not been released since; and a press reads
// as down at least once, at the next read, even when it was released before that read came.
bool KeyHeld(int virtualKey);  // what the next read gives
bool ReadKey(int virtualKey);  // the game's read: KeyHeld, and the press it reported is used up
// How many times the key has gone down since the state was cleared (reads use up nothing): a release
// and a new press between two looks show as a new count.
uint32_t PressCount(int virtualKey);
void SetKeyHeld(int virtualKey, bool held);  // the key is down or up now (a release ends staleness
                                             // unless a controller still holds the key)
// A key went down: it counts as pressed for the next read, and posts WM_KEYDOWN to the queue (which
// TranslateMessage turns into WM_CHAR); unless the pause takes the press for itself (P, Pause, any
// key while paused).
void KeyPressed(int virtualKey);
// A key went up (a press and its release can both come between two reads of the keyboard's state).
void KeyReleased(int virtualKey);
// Test mode's key scripts: the key goes down or up, as a press or a release from the keyboard would.
void ScriptKey(int virtualKey, bool down);
// Every key down now reads as up until it has been released.
void IgnoreHeldKeys();
// A press the platform takes for itself: its key reads as up until it is released.
void TakeKey(int virtualKey);
// Clears the key state (test mode between runs).
void Reset();

// The keyboard as SDL sees it: the virtual keys a scancode holds (the game's own, such as Control
// for either Ctrl, and the one a player named for that very key, such as Left Ctrl; 0 where none),
// whether a key event is the full-screen switch (Alt+Enter, F11), and SDL's keyboard state read into
// the key state.
struct ScancodeKeys {
  int keys[2] = {0, 0};
};
ScancodeKeys VirtualKeysOf(int scancode);
bool IsFullscreenToggle(const SDL_KeyboardEvent& key);
void ReadKeyboardState();

}  // namespace keystate
