// SPDX-License-Identifier: GPL-2.0-or-later
// The display's window, which the player may resize: shows the primary surface scaled with black
// borders, presents from the pump at most once a refresh and only after a change, never waits for vsync.
#include "platform/display/display_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/core/core_events.h"
#include "platform/core/core_window_internal.h"
#include "platform/display/display_internal.h"
#include "platform/display/display_window_internal.h"
#include "platform/display/display_x11.h"

namespace display::presenter {

Presenter data;

namespace {

constexpr int kDefaultRefreshHz = 60;
// The desktop entry's id: the desktop matches the window to its menu entry and icon by it.
constexpr const char* kWindowClass = "org.ombrix.Ombrix";

// The largest whole multiple of the game's size that fits the desktop's usable area.
int WindowFactor(int width, int height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    usable.w = mode.w;
    usable.h = mode.h;
  }
  return std::max(1, std::min(usable.w / width, usable.h / height));
}

void OnEvent(const SDL_Event& event) {
  if (data.window == nullptr || event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MOVED:
      MarkAllChanged();
      break;
    default:
      break;
  }
}

// OpenGL drawn by the CPU (a virtual X server, a machine without a GPU driver) costs several times
bool CreateWindowAndRenderer(int width, int height) {
  const int factor = WindowFactor(width, height);
  // The desktop shows the game's own main window under its caption.
  data.window = SDL_CreateWindow(window::internal::MainWindowCaption(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, width * factor, height * factor,
                                 SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (data.window == nullptr) return false;
  data.renderer = ChooseRenderer(data.window, &data.keepsPicture);
  // After the renderer: a renderer that needs another kind of window makes SDL build the system's
  // window anew.
  SetWindowIcon(data.window);
  if (data.renderer != nullptr) LoadPausedWord();
  return data.renderer != nullptr;
}


// SDL falls back to drivers that show nothing when there is no display; for us that is no display.
bool ShowsNothing(const char* driver) {
  constexpr const char* kInvisible[] = {"offscreen", "dummy", "evdev"};
  if (driver == nullptr) return true;
  if (display::internal::InvisibleVideoAccepted()) return false;
  for (const char* name : kInvisible) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

// SDL settled on a driver that shows nothing: what each driver that shows windows said when asked.
std::string WhyNoDisplay() {
  std::string reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || ShowsNothing(driver)) continue;
    if (SDL_VideoInit(driver) == 0) {
      SDL_VideoQuit();
      continue;
    }
    reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  return reasons.empty() ? "no video driver that shows windows" : reasons;
}

}  // namespace

Clock::duration RefreshInterval() {
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  const int index = data.window ? SDL_GetWindowDisplayIndex(data.window) : 0;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  return std::chrono::microseconds(1000000 / hz);
}

}  // namespace display::presenter

using namespace display::presenter;

namespace display::internal {

bool StartVideo() {
  // SDL 2.26 reads the X window class and the Wayland app id from the environment alone; a class
  // the player set stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    window::internal::NoteNoDisplay(SDL_GetError());
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window::internal::NoteNoDisplay(WhyNoDisplay());
    return false;
  }
  return true;
}

void StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool OpenWindow(int width, int height, int) {
  NoteGameSize(width, height);
  if (data.window == nullptr && !CreateWindowAndRenderer(width, height)) {
    CloseWindow();
    return false;
  }
  if (!data.listening) {
    events::AddEventListener(OnEvent);
    data.listening = true;
  }
  data.connection = displayx11::Connection(data.window);
  data.refresh = RefreshInterval();
  data.cursorState = -1;
  MarkAllChanged();
  data.presents = 0;
  return true;
}

void CloseWindow() {
  data.connection = -1;
  if (data.sharp) SDL_DestroyTexture(data.sharp);
  if (data.texture) SDL_DestroyTexture(data.texture);
  ForgetPausedWord();
  if (data.renderer) SDL_DestroyRenderer(data.renderer);
  if (data.window) SDL_DestroyWindow(data.window);
  data.texture = nullptr;
  data.sharp = nullptr;
  data.sharpW = data.sharpH = 0;
  data.renderer = nullptr;
  data.window = nullptr;
  data.coveringByHand = false;
  data.textureW = data.textureH = 0;
  data.primary = nullptr;
  data.dirty = false;
}

void NoteGameSize(int width, int height) {
  data.gameW = width;
  data.gameH = height;
}

}  // namespace display::internal

bool DisplayWindowOpen() { return data.window != nullptr; }
int DisplayConnection() { return data.connection; }
