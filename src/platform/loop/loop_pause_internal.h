// SPDX-License-Identifier: GPL-2.0-or-later
// What the platform's own modules ask the pause about (not for the game or tests).
#pragma once
#include <cstdint>

#include "platform/core/core_events.h"

namespace pausing {

// The pause's hooks: the window's focus and visibility events, the focus script, the reset.
extern const events::DeviceHooks kDevice;

// Runs the pump, then holds the caller while everything is paused: the tick count, the key state and
// the sound status call this in place of the bare pump, so while paused the game's call does not
// return. The pump keeps running (the picture, the events that end the pause); the
// real back end sleeps between its passes, the test back end lets virtual time pass a millisecond
// at a time. So the game does nothing at all while paused: no busy loop draws or rolls the generator.
void Pump();

// The tick count the game sees: `raw` less every span the program stood still. While paused it
// stays at the moment the pause began.
uint32_t GameTime(uint32_t raw);

// Everything stands still: the game's calls are held, no key reaches it, the picture is dimmed.
bool Paused();
// The same, safe to ask from any thread (the multimedia timers hold their callbacks).
bool PausedAnyThread();

// True when the game must not see this key as held: while paused, P and Pause always, and the
// Escape that ended a key pause until it is released.
bool HidesKey(int virtualKey);

// Every key press passes here before it becomes a window message. True when the press is the
// platform's own (P and Pause always; any key while paused) and must not reach the game.
bool TakesKeyPress(int virtualKey);

// The window got or lost the focus, or was minimised or restored.
void FocusChanged(bool focused);
void VisibilityChanged(bool visible);

// The sound output is held; the raw milliseconds the game's clock has stood still so far.
bool SoundHeld();
uint32_t StoodStill();

// The focus script's side (loop_pause_headless.cpp): its due events applied on every test tick,
// and its state forgotten when the pause is reset.
void RunFocusScript(uint32_t now);
void ForgetFocusScript();

}  // namespace pausing
