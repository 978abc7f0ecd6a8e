// SPDX-License-Identifier: GPL-2.0-or-later
// A player for whole-game tests: it watches the running game through the shared game object and the
// grid and holds keys in the key script to place each piece where it fits best, fires armed bombs
// and presses Escape when the test's goal is met.
#pragma once
#include <cstdint>
#include <functional>

class CGameLogic;

namespace autoplayer {

struct Options {
  bool fireBombs = true;
  // Checked on every poll while a game runs; when it answers true the player holds Escape for
  // escapeHoldMs. The game reads the key only between its busy spells (row count-up, camera
  // animations, pauses), so the hold must outlast them.
  std::function<bool(const CGameLogic&)> done;
  uint32_t escapeHoldMs = 600;
  // Checked on every poll after `done`; while it answers true the player stops planning and drops
  // every piece where it comes in, so the well tops out.
  std::function<bool(const CGameLogic&)> topOut;
  // Called on every poll while a game runs (checkpoints, screen dumps).
  std::function<void(const CGameLogic&)> watch;
  // Plays with the game controller of this id (it must be plugged in) instead of the keyboard:
  // the stick for Left, the D-pad for Right, B to turn, A to drop, the right shoulder to fire and
  // Back to end the game.
  int gamepad = 0;
};

// What the player saw, for the test's checks.
struct Seen {
  int pieces = 0;            // pieces planned
  int bombsFired = 0;        // Control presses with a bomb armed
  int blasts = 0;            // falling bomb piece followed by the bomb's end
  int32_t highestLevel = 0;
  bool escaped = false;
};

// Starts polling every few milliseconds of virtual time (call once the test back end is installed).
void Start(const Options& options);
// Stops polling and releases every key it holds.
void Stop();
const Seen& Report();

}  // namespace autoplayer
