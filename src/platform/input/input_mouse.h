// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse stand-in: a polled system mouse that reports its movement since the previous read.
#pragma once
#include <cstdint>

#include "platform/core/core_results.h"
#include "platform/core/core_window.h"

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);

constexpr uint32_t DIRECTINPUT_VERSION_5 = 0x0500;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x0002;
constexpr uint32_t DISCL_BACKGROUND = 0x0008;

// The standard mouse state: movement since the previous read, then four buttons (0x80 while down).
struct DIMOUSESTATE {
  int32_t lX = 0;
  int32_t lY = 0;
  int32_t lZ = 0;
  uint8_t rgbButtons[4] = {};
};

// The standard mouse data format: relative x, y and wheel axes, four buttons.
struct DIDATAFORMAT {
  uint32_t stateSize;
};
extern const DIDATAFORMAT c_dfDIMouse;

enum class DeviceKind { SysMouse };

class IDirectInputDevice {
 public:
  HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
  HRESULT SetDataFormat(const DIDATAFORMAT* format);
  HRESULT Acquire();
  // Fills the state with the movement and wheel since the previous read (in game pixels) and the
  // buttons held now. Fails while not acquired.
  HRESULT GetDeviceState(uint32_t size, void* state);
  HRESULT Unacquire();
  uint32_t Release();

 private:
  friend class IDirectInput;
  IDirectInputDevice() = default;
  bool formatSet_ = false;
  bool acquired_ = false;
};

class IDirectInput {
 public:
  HRESULT CreateDevice(DeviceKind kind, IDirectInputDevice** device, void* outer);
  uint32_t Release();

 private:
  friend HRESULT DirectInputCreate(HINSTANCE, uint32_t, IDirectInput**, void*);
  IDirectInput() = default;
};

HRESULT DirectInputCreate(HINSTANCE instance, uint32_t version, IDirectInput** input, void* outer);

// The game's cursor, which the game draws itself where the mouse's movement takes it: each read
// reports the movement that takes it to the pointer's place over the window.
// The game's cursor stands at the game point (x, y). Where the reads did not take it there (a key
// moved it, a screen that ignores the mouse came between) the pointer goes there too, while it is
// over the window that has the focus, and later reads count from there.
void SetCursorPos(int x, int y);
// The game keeps its cursor within `area` (game pixels, right and bottom exclusive; null: anywhere):
// the pointer beyond it moves the cursor only as far as its edge.
void ClipCursor(const RECT* area);
