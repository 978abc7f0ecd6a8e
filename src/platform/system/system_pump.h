// The platform pump: the one place where SDL's events become the state the game polls.
// Internal to src/platform: the game never calls it directly.
#pragma once
#include <cstdint>

union SDL_Event;

namespace pump {

// Runs from GetTickCount, GetAsyncKeyState and PeekMessageA (through their rests, system_rest.h). Does real work at most about once a
// millisecond: drains SDL's events (when SDL's video is up), hands each to the listeners, keeps the
// key state and posts window messages, then calls the present hook. In test mode it applies the
// scripts that are due at the current virtual time instead, and calls the test tick listeners.
void Run();

// The real back end's work pass now, however recent the last one (after a rest); without draining
// SDL's events when the caller knows none came. Nothing in test mode.
void RunNow(bool drainEvents = true);
// How many SDL events the pump has handled: a question that sees the same count has nothing new.
uint32_t EventsSeen();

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

// A device that follows SDL's events and the test clock and is put back when the test back end
// comes or goes: its three hooks registered the first time it asks, and never again after that.
struct DeviceHooks {
  EventListener onEvent;
  TestTickListener onTestTick;
  Hook onTestReset;
};
void ListenOnce(bool* listening, const DeviceHooks& hooks);

// The key state the pump keeps, by virtual-key code (0..255), with what the game controllers hold.
// A key reads as down while it is held, unless it was already down when the game last called
// IgnoreHeldKeys (or the platform took its press) and has not been released since; and a press reads
// as down at least once, at the next read, even when it was released before that read came.
bool KeyHeld(int virtualKey);  // what the next read gives
bool ReadKey(int virtualKey);  // the game's read: KeyHeld, and the press it reported is used up
void SetKeyHeld(int virtualKey, bool held);  // the key is down or up now (a release ends staleness)
// A key went down: it counts as pressed for the next read, and posts WM_KEYDOWN to the queue (which
// TranslateMessage turns into WM_CHAR); unless the pause takes the press for itself (P, Pause, any
// key while paused).
void KeyPressed(int virtualKey);
// A key went up (a press and its release can both come between two reads of the keyboard's state).
void KeyReleased(int virtualKey);
// Test mode's key scripts: the key goes down or up, as a press or a release from the keyboard would.
void ScriptKey(int virtualKey, bool down);
// Every key down now reads as up until it has been released.
void IgnoreHeldKeys();

// The desktop asked the window to close (its close button or the window manager).
bool CloseRequested();
void RequestClose();  // posts WM_CLOSE to the main window as well

// Clears the key state and the close request (test mode between runs).
void Reset();

}  // namespace pump
