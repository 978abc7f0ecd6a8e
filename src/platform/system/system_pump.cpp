// The platform pump: SDL's events become the key state and window messages the game polls, and the
// display gets its chance to present. In test mode the scripts take SDL's place.
#include "platform/system/system_pump.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <vector>

#include "platform/input/input_gamepad.h"
#include "platform/input/input_key_names.h"
#include "platform/input/input_keys.h"
#include "platform/system/system_pause_internal.h"
#include "platform/system/system_test_mode.h"
#include "platform/system/system_test_mode_internal.h"
#include "platform/system/system_window_internal.h"

namespace pump {
namespace {

struct State {
  std::array<bool, 256> held{};
  // Down when a screen began (or taken by the platform): reads as up until released.
  std::array<bool, 256> stale{};
  // Went down since the game last read it: reads as down once, however short the press.
  std::array<bool, 256> tapped{};
  bool closeRequested = false;
  std::vector<EventListener> listeners;
  std::vector<TestTickListener> testListeners;
  Hook present = nullptr;
  Hook fullscreenToggle = nullptr;
  std::chrono::steady_clock::time_point lastWork{};
  uint32_t events = 0;  // SDL events handled so far
};
State data;

// The keys the game reads, and the SDL scancodes that hold them down.
struct KeyMapping {
  int virtualKey;
  SDL_Scancode scancodes[2];
};
constexpr KeyMapping kKeyMap[] = {
    {VK_ESCAPE, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN}},
    {VK_RETURN, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
    {VK_SPACE, {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN}},
    {VK_CONTROL, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {VK_LEFT, {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN}},
    {VK_UP, {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN}},
    {VK_RIGHT, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN}},
    {VK_DOWN, {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN}},
    {VK_P, {SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN}},
    {VK_PAUSE, {SDL_SCANCODE_PAUSE, SDL_SCANCODE_UNKNOWN}},
};

bool Known(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

int VirtualKeyOf(SDL_Scancode scancode) {
  for (const KeyMapping& mapping : kKeyMap) {
    if (mapping.scancodes[0] == scancode || mapping.scancodes[1] == scancode) return mapping.virtualKey;
  }
  return NamedGameKeyOf(scancode);  // a key the player chose for the game
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  const bool altEnter = (key.keysym.mod & KMOD_ALT) != 0 &&
                        (key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER);
  return altEnter || key.keysym.scancode == SDL_SCANCODE_F11;
}

// A press the platform takes for itself: its key reads as up until it is released, so the game
// never acts on it (the Enter of Alt+Enter does not choose a menu entry).
void TakeKey(int virtualKey) {
  if (!Known(virtualKey)) return;
  data.stale[virtualKey] = true;
  data.tapped[virtualKey] = false;
}

void HandleEvent(const SDL_Event& event) {
  for (EventListener listener : data.listeners) listener(event);
  switch (event.type) {
    case SDL_KEYDOWN:
      if (IsFullscreenToggle(event.key)) {
        if (!event.key.repeat && data.fullscreenToggle) data.fullscreenToggle();
        TakeKey(VirtualKeyOf(event.key.keysym.scancode));
      } else if (!event.key.repeat) {
        if (const int vk = VirtualKeyOf(event.key.keysym.scancode)) KeyPressed(vk);
      }
      break;
    case SDL_KEYUP:
      if (const int vk = VirtualKeyOf(event.key.keysym.scancode)) KeyReleased(vk);
      break;
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
      break;
    default:
      break;
  }
}

// The key state is SDL's keyboard state, read after the events are drained.
void ReadKeyboardState() {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (const KeyMapping& mapping : kKeyMap) {
    bool down = false;
    for (SDL_Scancode code : mapping.scancodes) {
      if (code != SDL_SCANCODE_UNKNOWN && code < count && keys[code]) down = true;
    }
    SetKeyHeld(mapping.virtualKey, down);
  }
  ForEachNamedKey([](int gameKey, int scancode) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    SetKeyHeld(gameKey, scancode < count && keys[scancode]);
  });
}

void Work(std::chrono::steady_clock::time_point now, bool drainEvents) {
  data.lastWork = now;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  pausing::Listen();
  gamepad::Start();
  if (drainEvents) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      HandleEvent(event);
      ++data.events;
    }
    ReadKeyboardState();
  }
  if (data.present) data.present();
}

void RunReal() {
  const auto now = std::chrono::steady_clock::now();
  if (now - data.lastWork < std::chrono::milliseconds(1)) return;
  Work(now, true);
}

void RunTest() {
  static bool running = false;  // an action that polls must not re-enter
  if (running) return;
  running = true;
  testmode::internal::ApplyDueKeys();
  const uint32_t now = testmode::Now();
  for (TestTickListener listener : data.testListeners) listener(now);
  testmode::internal::RunDueActions();
  running = false;
}

}  // namespace

void Run() {
  if (testmode::Active()) {
    RunTest();
  } else {
    RunReal();
  }
}

void RunNow(bool drainEvents) {
  if (!testmode::Active()) Work(std::chrono::steady_clock::now(), drainEvents);
}

uint32_t EventsSeen() { return data.events; }

void AddEventListener(EventListener listener) { data.listeners.push_back(listener); }
void SetPresentHook(Hook hook) { data.present = hook; }
void SetFullscreenToggleHook(Hook hook) { data.fullscreenToggle = hook; }
void AddTestTickListener(TestTickListener listener) { data.testListeners.push_back(listener); }

void ListenOnce(bool* listening, const DeviceHooks& hooks) {
  if (*listening) return;
  *listening = true;
  AddEventListener(hooks.onEvent);
  AddTestTickListener(hooks.onTestTick);
  testmode::AddResetHook(hooks.onTestReset);
}

bool KeyHeld(int virtualKey) {
  if (virtualKey == VK_ESCAPE && data.closeRequested) return true;  // see CloseRequested()
  if (!Known(virtualKey)) return false;
  const bool down = data.held[virtualKey] || gamepad::Holds(virtualKey);
  if (!down) data.stale[virtualKey] = false;  // released, on the keyboard or a controller
  return (down && !data.stale[virtualKey]) || data.tapped[virtualKey];
}

bool ReadKey(int virtualKey) {
  const bool down = KeyHeld(virtualKey);
  if (Known(virtualKey)) data.tapped[virtualKey] = false;
  return down;
}

void SetKeyHeld(int virtualKey, bool held) {
  if (!Known(virtualKey)) return;
  data.held[virtualKey] = held;
  if (!held) data.stale[virtualKey] = false;
}

void KeyPressed(int virtualKey) {
  if (pausing::TakesKeyPress(virtualKey)) return;  // the pause's own: no message, nothing to see later
  if (Known(virtualKey)) data.tapped[virtualKey] = true;
  window_internal::PostKeyDown(virtualKey);
}

void KeyReleased(int virtualKey) {
  if (Known(virtualKey)) data.stale[virtualKey] = false;
}

void ScriptKey(int virtualKey, bool down) {
  if (!Known(virtualKey)) return;
  const bool wasDown = data.held[virtualKey];
  SetKeyHeld(virtualKey, down);
  if (down && !wasDown) KeyPressed(virtualKey);
}

void IgnoreHeldKeys() {
  for (int key = 0; key < 256; ++key) data.stale[key] = data.held[key] || gamepad::Holds(key);
  data.tapped.fill(false);
}

bool CloseRequested() { return data.closeRequested; }

void RequestClose() {
  data.closeRequested = true;
  window_internal::PostCloseToMainWindow();
}

void Reset() {
  data.held.fill(false);
  data.stale.fill(false);
  data.tapped.fill(false);
  data.closeRequested = false;
}

}  // namespace pump
