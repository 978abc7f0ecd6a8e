// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's mouse: a polled device that any failure turns off for the rest of the run.
#include "app/mouse.h"

#include "app/globals.h"
#include "common/globals.h"
#include "common/log.h"
#include "graphics/draw.h"

IDirectInput* DirectInputObject = nullptr;
IDirectInputDevice* MouseDevice = nullptr;
DIMOUSESTATE MouseState;

namespace {

// Runs one set-up step while the mouse is still on and logs how it went.
template <typename StepFunction>
void MouseStep(StepFunction step, const char* errorLine, const char* successLine) {
  if (!MouseEnabled) return;
  if (step() != DI_OK) {
    LogPrintf("%s", errorLine);
    MouseEnabled = false;
  } else {
    LogPrintf("%s", successLine);
  }
}

// The system pointer over the window stands where the cursor is drawn: the platform keeps the two
// together, within the area the cursor may reach.
void PlaceCursor() {
  if (!MouseEnabled) return;
  const RECT area{0, 0, GlobalSettings.xres - kCursorSize + 1, GlobalSettings.yres - kCursorSize + 1};
  ClipCursor(&area);
  SetCursorPos(CursorX, CursorY);
}

}  // namespace

void CreateMouse() {
  MouseEnabled = true;
  MouseStep([] { return DirectInputObject->CreateDevice(DeviceKind::SysMouse, &MouseDevice, nullptr); },
            "Error creating a direct input mouse device!", "Directinput device created...");
  MouseStep([] { return MouseDevice->SetCooperativeLevel(MainWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND); },
            "Error setting cooperation level on direct input mouse device", "Cooperation level set..");
  MouseStep([] { return MouseDevice->SetDataFormat(&c_dfDIMouse); },
            "Error setting data format fot direct input mouse device!", "Data format set..");
  MouseStep([] { return MouseDevice->Acquire(); }, "Error acquiering the D-input mouse device!", "Mouse acquired..:");
  PlaceCursor();
}

void PollMouse() {
  if (MouseEnabled) {
    DIMOUSESTATE state;
    if (MouseDevice == nullptr || MouseDevice->GetDeviceState(sizeof(state), &state) != DI_OK) {
      LogPrintf("Error polling the D-input mouse device!");
      MouseEnabled = false;
    } else {
      MouseState = state;
    }
  }
  // Deliberate: after a failed read these come from the last good read.
  MouseLeftDown = MouseState.rgbButtons[0] != 0;
  MouseWheelMoved = MouseState.lZ != 0;
}

void ReleaseMouse() {
  if (!MouseEnabled) return;
  if (MouseDevice) {
    MouseDevice->Unacquire();
    MouseDevice->Release();
    MouseDevice = nullptr;
  }
  if (DirectInputObject) {
    DirectInputObject->Release();
    DirectInputObject = nullptr;
  }
}

void ResetMouseGlobals() {
  DirectInputObject = nullptr;
  MouseDevice = nullptr;
  MouseState = DIMOUSESTATE{};
}
