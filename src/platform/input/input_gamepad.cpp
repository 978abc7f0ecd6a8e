// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers over SDL's game controller API, hot-plug included: each plugged-in controller's
// buttons and left stick hold virtual keys, which the key state (input_key_state.h) reads beside the keyboard.
#include "platform/input/input_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/input/input_gamepad_headless.h"
#include "platform/input/input_keys.h"
#include "platform/input/input_key_state.h"
#include "platform/core/core_events.h"

namespace {

using gamepadtest::PadAxis;
using gamepadtest::PadButton;
using gamepadtest::PadEvent;
using gamepadtest::PadEventKind;

static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Back) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(static_cast<int>(PadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY);

struct ButtonKey {
  SDL_GameControllerButton button;
  int virtualKey;
};
constexpr ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, VK_SPACE},          {SDL_CONTROLLER_BUTTON_B, VK_UP},
    {SDL_CONTROLLER_BUTTON_X, VK_CONTROL},        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VK_CONTROL},
    {SDL_CONTROLLER_BUTTON_START, VK_RETURN},     {SDL_CONTROLLER_BUTTON_BACK, VK_ESCAPE},
};

// The left stick counts as a direction once it is pushed half way: a resting or slightly worn
// stick holds nothing, and a diagonal holds both of its directions.
constexpr int kStickThreshold = 16384;

struct Pad {
  SDL_GameController* controller = nullptr;  // null in test mode
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  int stickX = 0;
  int stickY = 0;
};

struct State {
  bool started = false;
  std::map<int, Pad> pads;            // by SDL's joystick instance id (the test's pad id in test mode)
  std::array<bool, 256> held{};       // what the pads hold together
};
State data;

void HoldKeys(const Pad& pad, std::array<bool, 256>* held) {
  for (const ButtonKey& mapping : kButtonKeys) {
    if (pad.buttons[mapping.button]) (*held)[mapping.virtualKey] = true;
  }
  if (pad.stickX <= -kStickThreshold) (*held)[VK_LEFT] = true;
  if (pad.stickX >= kStickThreshold) (*held)[VK_RIGHT] = true;
  if (pad.stickY <= -kStickThreshold) (*held)[VK_UP] = true;
  if (pad.stickY >= kStickThreshold) (*held)[VK_DOWN] = true;
}

// After any change: the keys the pads now hold; a key that goes down here is a key press.
void Update() {
  std::array<bool, 256> held{};
  for (const auto& [id, pad] : data.pads) HoldKeys(pad, &held);
  for (int key = 0; key < 256; ++key) {
    if (held[key] == data.held[key]) continue;
    const bool wasHeld = keystate::KeyHeld(key);
    data.held[key] = held[key];
    if (held[key] && !wasHeld) keystate::KeyPressed(key);
  }
}

void Plug(int id, SDL_GameController* controller) {
  if (data.pads.count(id) != 0) {
    if (controller != nullptr) SDL_GameControllerClose(controller);  // announced twice
    return;
  }
  data.pads[id].controller = controller;
}

// A controller pulled out lets go of everything it held.
void Unplug(int id) {
  const auto it = data.pads.find(id);
  if (it == data.pads.end()) return;
  if (it->second.controller != nullptr) SDL_GameControllerClose(it->second.controller);
  data.pads.erase(it);
  Update();
}

void SetButton(int id, int button, bool down) {
  const auto it = data.pads.find(id);
  if (it == data.pads.end() || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
  it->second.buttons[button] = down;
  Update();
}

void SetAxis(int id, int axis, int value) {
  const auto it = data.pads.find(id);
  if (it == data.pads.end()) return;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stickX = value;
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stickY = value;
  Update();
}

// SDL sends no controller events while the window is in the background, so a button held when the
// focus goes would stay held: the controllers let go of everything then, as the keyboard does.
void LetGoOfEverything() {
  for (auto& [id, pad] : data.pads) {
    pad.buttons.fill(false);
    pad.stickX = pad.stickY = 0;
  }
  Update();
}

void OpenDevice(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  Plug(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller);
}

void OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: OpenDevice(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Unplug(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      SetButton(event.cbutton.which, event.cbutton.button, event.cbutton.state == SDL_PRESSED);
      break;
    case SDL_CONTROLLERAXISMOTION: SetAxis(event.caxis.which, event.caxis.axis, event.caxis.value); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGoOfEverything();
      break;
    default: break;
  }
}

void Reset() {
  for (auto& [id, pad] : data.pads) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
  }
  const bool started = data.started;
  data = State{};
  data.started = started;
  gamepad::internal::ForgetScript();
}

}  // namespace

namespace gamepad {

const events::DeviceHooks kDevice{.onEvent = OnEvent, .onTestTick = internal::RunScript, .onTestReset = Reset};

void Start() {
  if (data.started) return;
  data.started = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // failing, the program plays on without controllers
}

bool AnyPlugged() { return !data.pads.empty(); }

bool Holds(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && data.held[virtualKey]; }

}  // namespace gamepad

namespace gamepad::internal {

void Apply(const PadEvent& event) {
  switch (event.kind) {
    case PadEventKind::Plug: Plug(event.pad, nullptr); break;
    case PadEventKind::Unplug: Unplug(event.pad); break;
    case PadEventKind::Button: SetButton(event.pad, event.control, event.value != 0); break;
    case PadEventKind::Axis: SetAxis(event.pad, event.control, event.value); break;
  }
}

int PluggedCount() { return static_cast<int>(data.pads.size()); }

}  // namespace gamepad::internal
