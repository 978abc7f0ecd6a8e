// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers as keys: the D-pad, the left stick and the buttons hold the game's virtual keys.
// Internal to src/platform: the pump asks it; the game only ever sees keys.
#pragma once

#include "platform/core/core_events.h"
#include "platform/input/input_gamepad_headless.h"

namespace gamepad {

// The controllers' hooks: SDL's controller events, the pad script, the reset.
extern const events::DeviceHooks kDevice;

// Opens SDL's game controller subsystem once (the pump, once SDL's video is up). Controllers already plugged in announce themselves as if plugged in now. Without the
// subsystem the program plays on with the keyboard alone.
void Start();

// True while some plugged-in controller holds a button or direction that stands for the key.
bool Holds(int virtualKey);

// True while a controller is plugged in (its input does not come through the display's connection).
bool AnyPlugged();

}  // namespace gamepad

namespace gamepad::internal {

// The pad script's side (input_gamepad_headless.cpp): its due events applied on every test tick,
// and its state forgotten when the controllers are reset.
void RunScript(uint32_t now);
void ForgetScript();
// What a scripted event does: a pad plugged or pulled out, a button or an axis moved.
void Apply(const gamepadtest::PadEvent& event);
int PluggedCount();

}  // namespace gamepad::internal
