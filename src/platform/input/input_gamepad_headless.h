// SPDX-License-Identifier: GPL-2.0-or-later
// Test switches of the game controllers: controllers plugged in and out, buttons and sticks moved
// at virtual times, applied by the pump as key scripts are. No SDL device is opened in test mode.
#pragma once
#include <cstdint>
#include <vector>

namespace gamepadtest {

// The controller's buttons and axes, numbered as SDL's game controller API numbers them.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kAxisMax = 32767;

enum class PadEventKind { Plug, Unplug, Button, Axis };
struct PadEvent {
  uint32_t time;
  int pad;               // the controller's id; any number the test chooses
  PadEventKind kind;
  int control = 0;       // PadButton or PadAxis
  int value = 0;         // a button: 1 down, 0 up; an axis: -32768..32767
};
// Adds the events to the script (kept sorted by time; events at one time keep their order).
void AddEvents(const std::vector<PadEvent>& events);

// At once, as script events at the current virtual time.
void Plug(int pad);
void Unplug(int pad);
void Press(int pad, PadButton button);
void Release(int pad, PadButton button);
void Tilt(int pad, PadAxis axis, int value);
// Button down at `at`, up `holdFor` ms later.
void TapButton(int pad, PadButton button, uint32_t at, uint32_t holdFor = 30);

int PluggedPads();

}  // namespace gamepadtest
