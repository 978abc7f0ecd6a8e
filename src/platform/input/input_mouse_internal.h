// SPDX-License-Identifier: GPL-2.0-or-later
// What the key state needs from the mouse stand-in.
#pragma once

#include "platform/input/input_mouse_headless.h"

namespace mouse::internal {

// The mouse's back end, as far as the game's setting-up and reads go (the pointer's own events
// come through the pump for both): real, SDL's mouse (input_mouse.cpp); headless, the mouse script
// and the failure switches (input_mouse_headless.cpp). Test mode's Install and Remove choose it.
struct BackEnd {
  // Each step of setting the mouse up, and each read, asks first: true fails it (DIERR_GENERIC).
  // Real: never. Headless: the steps mousetest::FailStep named.
  bool (*fails)(mousetest::Step step);
};
extern const BackEnd kReal;
extern const BackEnd kHeadless;
const BackEnd& Installed();
void UseHeadless(bool headless);  // signed up by the loop's start-up

// The headless back end's switch state (input_mouse.cpp keeps it with the script).
bool Failing(mousetest::Step step);

// Every button down now reads as up until it has been released (see IgnoreHeldKeys).
void IgnoreHeldButtons();

}  // namespace mouse::internal
