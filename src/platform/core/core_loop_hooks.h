// SPDX-License-Identifier: GPL-2.0-or-later
// What the loop does around the questions that the core and the devices answer, and what one
// device offers another (the display's pointer mapping, for the mouse). The floors below
// the loop never include it: they call it through these hooks, which the loop's start-up
// (StartPlatform, loop/loop_start.h) fills in once. A hook asked before that stops the program.
#pragma once
#include <cstdint>

namespace loophooks {

struct Hooks {
  // The pump's pass (a mouse read, IgnoreHeldKeys).
  void (*runPump)();
  // First in GetAsyncKeyState: the rest (a repeated question waits), then the pump, held while paused.
  void (*beforeKeyQuestion)(int virtualKey);
  // True when the game must not see the key as held now (the pause's keys, anything while paused).
  bool (*hidesKey)(int virtualKey);
  // Every key press passes here before it becomes a window message; true when the platform takes
  // it for itself (P and Pause, any key while paused).
  bool (*takesKeyPress)(int virtualKey);
  // First in PeekMessageA: the rest when the queue is empty, then the pump.
  void (*beforeMessageQuestion)(bool queueEmpty);
  // First in KitSamplePlayStatus: the rest of a loop that waits on a sound's end.
  void (*beforeSoundStatus)();
  // A status query that finds its sound playing while the output is held: the pump, held while paused.
  void (*whileOutputHeld)();
  // True while everything is paused; safe from any thread (the multimedia timers ask).
  bool (*pausedAnyThread)();
  // The test back end's key script: the key goes down or up, as the keyboard would move it.
  void (*scriptKey)(int virtualKey, bool down);
  // A point of the window in game pixels (the display's mapping, for the mouse); false in the
  // black border, the game point then the nearest pixel inside.
  bool (*windowToGame)(int windowX, int windowY, int* gameX, int* gameY);
  // The pointer put over a game pixel (the display's, for the mouse's SetCursorPos).
  void (*movePointer)(int gameX, int gameY);
};

// The hooks as installed. Asked before the loop's start-up, it says so on standard error and
// aborts: a program that forgot StartPlatform would otherwise play on with half a platform.
const Hooks& Loop();
void Install(const Hooks& hooks);
// Stops the program the same way when `asker` comes before the start-up (test mode's Install).
void RequireStart(const char* asker);

}  // namespace loophooks
