// SPDX-License-Identifier: GPL-2.0-or-later
// The core's back end: the clock the tick count reads, the message box and the places of the files.
// Two implementations side by side: the real one (core_host_real.cpp: the steady clock, SDL's box,
// the places found from the program's own file) and the headless one (core_host_headless.cpp: the
// virtual clock, recorded boxes, the working directory). Test mode's Install puts in the headless
// one and Remove the real one again; the operations never ask which is in.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/core_files.h"

namespace host {

struct BackEnd {
  // The raw millisecond reading GetTickCount is made of (loop_clock.cpp, every call). Real: the
  // steady clock. Headless: the virtual time, then the clock moves on by its step. Never fails.
  uint32_t (*takeTick)();
  // The raw time without moving the clock (the pause, when it stops and starts the game's clock).
  uint32_t (*now)();
  // Each key-state question (GetAsyncKeyState). Real: nothing. Headless: the clock moves on by its
  // step, so loops that only poll keys (the menu) move through a script.
  void (*keyQuestion)();
  // A moment passing while the pause holds the game's call (loop_pause.cpp). Real: a 5 ms sleep.
  // Headless: the virtual clock moves on 1 ms.
  void (*holdMoment)();
  // MessageBoxA's box (core_window.cpp): real, SDL's box, or standard error where no display can
  // be had; headless, the text recorded (testmode::MessageBoxes). Returns nothing; the box cannot fail.
  void (*showMessage)(const char* text, const char* caption);
  // Where the game's files live, found once on the first file name asked (core_files.cpp). Real:
  // from the program's own file and the environment. Headless: the working directory, or what a
  // test's setting gives (core_files_headless.h).
  HostPlaces (*places)();
  // The login name of the user running the game, for the best scores (core_player.cpp); empty when
  // there is none. Real: the system's (core_player_linux.cpp, core_player_windows.cpp). Headless: "player".
  std::string (*loginName)();
};

const BackEnd& Installed();
// Test mode's Install and Remove: the headless or the real back end from now on.
void UseHeadless(bool headless);

extern const BackEnd kReal;
extern const BackEnd kHeadless;

}  // namespace host
