// SPDX-License-Identifier: GPL-2.0-or-later
// What the key state, the loop's start-up and the mouse's test switches need from the mouse stand-in.
#pragma once
#include <cstdint>

#include "platform/core/core_events.h"
#include "platform/input/input_mouse_headless.h"

namespace mouse::internal {

// Which steps of setting the mouse up, and which reads, fail (DIERR_GENERIC). The pointer's own
// events come through the pump in both modes; only the injected faults differ. Outside test mode
// none (input_mouse.cpp); in test mode the ones mousetest::FailStep named (input_mouse_headless.cpp).
struct StepFaults {
  bool (*fails)(mousetest::Step step);
};
extern const StepFaults kNoFaults;
extern const StepFaults kScriptedFaults;
const StepFaults& Faults();
void UseHeadless(bool headless);  // test mode's Install and Remove (signed up by the loop's start-up)

// The mouse's hooks: SDL's pointer events, the mouse script on every test tick, the reset.
extern const events::DeviceHooks kDevice;

// The mouse script's side (input_mouse_headless.cpp): its due events applied, and its state
// forgotten when the mouse is reset.
void RunScript(uint32_t now);
void ForgetScript();
// What a scripted event does to the mouse: movement and wheel as if read off the device, a button
// (0..3; -1 none) going down or up.
void MoveBy(int32_t dx, int32_t dy, int32_t wheel);
void SetScriptedButton(int button, bool down);

// Every button down now reads as up until it has been released (see IgnoreHeldKeys).
void IgnoreHeldButtons();

}  // namespace mouse::internal
