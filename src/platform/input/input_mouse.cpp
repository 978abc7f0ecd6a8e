// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse stand-in over SDL2: the pointer's movement over the game window in game pixels, the
// wheel and four buttons, read by polling. In test mode a script takes the pointer's place. The
// movement a read reports takes the game's cursor to where the pointer is, so the drawn cursor
// stands under the (hidden) system pointer even after the pointer left the window and came back.
#include "platform/input/input_mouse.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/core_back_end.h"
#include "platform/input/input_mouse_internal.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/core/core_events.h"
#include "platform/core/core_loop_hooks.h"

const DIDATAFORMAT c_dfDIMouse = {sizeof(DIMOUSESTATE)};

namespace {

constexpr uint8_t kButtonDown = 0x80;

struct State {
  // Movement gathered since the previous read (the mouse script's); fractions carry over.
  double dx = 0, dy = 0;
  int32_t wheel = 0;
  bool buttons[4] = {};
  bool stale[4] = {};    // down when a screen began: reads as up until released
  bool clicked[4] = {};  // went down since the last read: reads as down once, however short
  // Where the pointer is in game pixels, kept within the cursor's area, and where the game's
  // cursor stands after the last read (or where the game put it).
  bool havePointer = false;
  int pointerX = 0, pointerY = 0;
  int cursorX = 0, cursorY = 0;
  RECT area{0, 0, INT32_MAX, INT32_MAX};
};
State data;

bool Failing(mousetest::Step step) { return mouse::internal::Faults().fails(step); }

void MoveTo(int windowX, int windowY) {
  int gameX = 0, gameY = 0;
  loophooks::Loop().windowToGame(windowX, windowY, &gameX, &gameY);
  data.pointerX = std::clamp(gameX, data.area.left, std::max(data.area.left, data.area.right - 1));
  data.pointerY = std::clamp(gameY, data.area.top, std::max(data.area.top, data.area.bottom - 1));
  if (!data.havePointer) {  // where the game's cursor is, nobody said: it starts here
    data.cursorX = data.pointerX;
    data.cursorY = data.pointerY;
  }
  data.havePointer = true;
}

// SDL reports the pointer's last place as it leaves, outside the window: that is no place over it.
bool WithinWindow(const SDL_MouseMotionEvent& motion) {
  SDL_Window* window = SDL_GetWindowFromID(motion.windowID);
  if (window == nullptr) return true;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return motion.x >= 0 && motion.y >= 0 && motion.x < w && motion.y < h;
}

// The movement that takes the game's cursor to the pointer, for the read being made.
void FollowPointer() {
  data.dx += data.pointerX - data.cursorX;
  data.dy += data.pointerY - data.cursorY;
  data.cursorX = data.pointerX;
  data.cursorY = data.pointerY;
}

void SetButton(int index, bool down) {
  if (index < 0 || index >= 4) return;
  if (down && !data.buttons[index]) data.clicked[index] = true;
  if (!down) data.stale[index] = false;
  data.buttons[index] = down;
}

int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

void OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (WithinWindow(event.motion)) MoveTo(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL:
      data.wheel += event.wheel.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetButton(ButtonIndex(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

void ResetMouse() {
  data = State{};
  mouse::internal::ForgetScript();
}

// Whole game pixels of movement, as much as a read can report; the rest stays for the next read.
int32_t TakeWhole(double* amount) {
  const double whole = std::clamp(std::trunc(*amount), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  *amount -= whole;
  return static_cast<int32_t>(whole);
}

}  // namespace

HRESULT DirectInputCreate(HINSTANCE, uint32_t version, IDirectInput** input, void*) {
  if (input == nullptr) return DIERR_INVALIDPARAM;
  *input = nullptr;
  if (version < DIRECTINPUT_VERSION_5 || Failing(mousetest::Step::CreateInput)) return DIERR_GENERIC;
  *input = new IDirectInput();
  return DI_OK;
}

HRESULT IDirectInput::CreateDevice(DeviceKind, IDirectInputDevice** device, void*) {
  if (device == nullptr) return DIERR_INVALIDPARAM;
  *device = nullptr;
  if (Failing(mousetest::Step::CreateDevice)) return DIERR_GENERIC;
  *device = new IDirectInputDevice();
  return DI_OK;
}

uint32_t IDirectInput::Release() {
  delete this;
  return 0;
}

HRESULT IDirectInputDevice::SetCooperativeLevel(HWND, uint32_t) {
  return Failing(mousetest::Step::CooperativeLevel) ? DIERR_GENERIC : DI_OK;
}

HRESULT IDirectInputDevice::SetDataFormat(const DIDATAFORMAT* format) {
  if (format == nullptr || format->stateSize != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
  if (Failing(mousetest::Step::DataFormat)) return DIERR_GENERIC;
  formatSet_ = true;
  return DI_OK;
}

HRESULT IDirectInputDevice::Acquire() {
  if (!formatSet_ || Failing(mousetest::Step::Acquire)) return DIERR_GENERIC;
  acquired_ = true;
  // Movement from before the acquire does not count, including what the pump has yet to hand over.
  loophooks::Loop().runPump();
  data.dx = data.dy = 0;
  data.cursorX = data.pointerX;
  data.cursorY = data.pointerY;
  data.wheel = 0;
  return DI_OK;
}

HRESULT IDirectInputDevice::GetDeviceState(uint32_t size, void* state) {
  if (state == nullptr || size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (Failing(mousetest::Step::Read)) return DIERR_GENERIC;
  loophooks::Loop().runPump();
  FollowPointer();
  auto* mouse = static_cast<DIMOUSESTATE*>(state);
  mouse->lX = TakeWhole(&data.dx);
  mouse->lY = TakeWhole(&data.dy);
  mouse->lZ = data.wheel;
  data.wheel = 0;
  for (int i = 0; i < 4; ++i) {
    const bool down = (data.buttons[i] && !data.stale[i]) || data.clicked[i];
    mouse->rgbButtons[i] = down ? kButtonDown : 0;
    data.clicked[i] = false;
  }
  return DI_OK;
}

HRESULT IDirectInputDevice::Unacquire() {
  if (!acquired_) return DIERR_NOTACQUIRED;
  acquired_ = false;
  return DI_OK;
}

uint32_t IDirectInputDevice::Release() {
  delete this;
  return 0;
}

// Motion still in SDL's queue comes before the warp's own, which then puts the pointer back here.
void SetCursorPos(int x, int y) {
  if (data.havePointer && x == data.cursorX && y == data.cursorY) return;  // where the reads took it
  data.cursorX = data.pointerX = x;
  data.cursorY = data.pointerY = y;
  data.havePointer = true;
  loophooks::Loop().movePointer(x, y);
}

void ClipCursor(const RECT* area) {
  data.area = area ? *area : RECT{0, 0, INT32_MAX, INT32_MAX};
  data.pointerX = std::clamp(data.pointerX, data.area.left, std::max(data.area.left, data.area.right - 1));
  data.pointerY = std::clamp(data.pointerY, data.area.top, std::max(data.area.top, data.area.bottom - 1));
}

namespace mouse::internal {
namespace {

bool Never(mousetest::Step) { return false; }
constinit BackEndSlot<StepFaults> installed{&kNoFaults, &kScriptedFaults};

}  // namespace

const StepFaults kNoFaults{.fails = Never};

const StepFaults& Faults() { return *installed; }

void UseHeadless(bool headless) { installed.UseHeadless(headless); }

const events::DeviceHooks kDevice{.onEvent = OnEvent, .onTestTick = RunScript, .onTestReset = ResetMouse};

void MoveBy(int32_t dx, int32_t dy, int32_t wheel) {
  data.dx += dx;
  data.dy += dy;
  data.wheel += wheel;
}

void SetScriptedButton(int button, bool down) { SetButton(button, down); }

void IgnoreHeldButtons() {
  for (int i = 0; i < 4; ++i) {
    data.stale[i] = data.buttons[i];
    data.clicked[i] = false;
  }
}

}  // namespace mouse::internal
