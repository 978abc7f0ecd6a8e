// The platform pump: the one place where SDL's events become the state the game polls.
// Internal to src/platform: the game never calls it directly.
#pragma once
#include <cstdint>

union SDL_Event;

namespace pump {

// Runs from GetTickCount, GetAsyncKeyState and PeekMessageA. Does real work at most about once a
// millisecond: drains SDL's events (when SDL's video is up), hands each to the listeners, keeps the
// key state and posts window messages, then calls the present hook. In test mode it applies the
// scripts that are due at the current virtual time instead, and calls the test tick listeners.
void Run();

// Listeners see every SDL event, in registration order, before the pump's own handling.
using EventListener = void (*)(const SDL_Event& event);
void AddEventListener(EventListener listener);

// Called at the end of every pump pass that did work (the display presents the primary here).
using Hook = void (*)();
void SetPresentHook(Hook hook);
// Alt+Enter and F11 call this (the display switches between window and full screen).
void SetFullscreenToggleHook(Hook hook);

// Called on every test-mode pump pass with the current virtual time (mouse scripts, for instance).
using TestTickListener = void (*)(uint32_t now);
void AddTestTickListener(TestTickListener listener);

// The key state the pump keeps, by virtual-key code (0..255), with what the game controllers hold.
bool KeyHeld(int virtualKey);
void SetKeyHeld(int virtualKey, bool held);  // test mode and the SDL event handling
// A key went down: posts WM_KEYDOWN to the queue (which TranslateMessage turns into WM_CHAR),
// unless the pause takes the press for itself (P, Pause, any key while paused).
void KeyPressed(int virtualKey);

// The desktop asked the window to close (its close button or the window manager).
bool CloseRequested();
void RequestClose();  // posts WM_CLOSE to the main window as well
void ClearCloseRequest();

// Clears the key state and the close request (test mode between runs).
void Reset();

}  // namespace pump
