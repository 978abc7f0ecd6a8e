// SPDX-License-Identifier: GPL-2.0-or-later
// The main window, its procedure, the message queue, the message box and the system cursor.
// The visible SDL window belongs to the display (display/display.h); this is the game's logical window.
#pragma once
#include <cstdint>

struct Window;
using HWND = Window*;
using HINSTANCE = void*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Message numbers as the game's window procedure tells them apart.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;

// Left, top, right, bottom; right and bottom exclusive.
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;
};

using WNDPROC = LRESULT (*)(HWND, uint32_t, WPARAM, LPARAM);

// Class styles (only recorded).
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;
constexpr uint32_t CS_OWNDC = 0x0020;
// Window styles (only recorded; the window is never shown).
constexpr uint32_t WS_POPUP = 0x80000000u;

struct WNDCLASSA {
  uint32_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  const char* lpszClassName = nullptr;
};

// Registers a class; false when the name is empty, the procedure is null or the class exists.
bool RegisterClassA(const WNDCLASSA& windowClass);
// Creates a window of a registered class and sends it WM_CREATE; null on failure.
HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* caption, uint32_t style,
                     int x, int y, int width, int height, HWND parent, HINSTANCE instance);
// Default processing: WM_CLOSE destroys the window (which sends WM_DESTROY); everything else gives 0.
LRESULT DefWindowProcA(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
bool DestroyWindow(HWND window);
// Hides the window (the display's SDL window is not affected: the game hides its window only
// before an error box, when the display is about to go).
bool ShowWindow(HWND window, int command);
constexpr int SW_HIDE = 0;
bool IsWindow(HWND window);
// The window's position and size as it was created; false for no window.
bool GetWindowRect(HWND window, RECT* rect);
void BeginPaint(HWND window);
void EndPaint(HWND window);

// Message queue of the program's one thread. PeekMessageA runs the loop's hook first (the rest
// when the queue is empty, then the pump; core_loop_hooks.h), then takes
// the oldest message; returns false when the queue is empty.
constexpr uint32_t PM_REMOVE = 0x0001;
bool PeekMessageA(MSG* message, HWND window, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlag);
// A WM_KEYDOWN of a key that makes a character (Escape, Enter, Space) posts the WM_CHAR behind it.
bool TranslateMessage(const MSG* message);
// Calls the procedure of the message's window; WM_QUIT and messages without a window give 0.
LRESULT DispatchMessageA(const MSG* message);
void PostQuitMessage(int exitCode);
bool PostMessageA(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Modal message box with the stop icon and one OK button, no owner. Where no display can be had the
// text goes to standard error and the call returns at once; in test mode it is recorded (core_test_mode.h).
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_ICONSTOP = 0x0010;
int MessageBoxA(HWND owner, const char* text, const char* caption, uint32_t type);

// The system cursor's show count: +1 or -1 per call, returns the new count. The pointer is hidden
// over the game window while the count is below 0.
int ShowCursor(bool show);
int SystemCursorShowCount();

// The desktop asked the window to close (its close button or the window manager's request). From
// then on the platform also reports Escape as held, so every screen that waits for Escape ends at
// once and the program winds down the way the player would end it.
bool CloseRequested();
// The desktop's close request as the pump hands it on (and tests, for the close button): from now
// on CloseRequested() is true, and WM_CLOSE goes to the main window.
void RequestClose();
