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

// A size the player chose in an earlier run (0: none), and the size the window opened at.
SDL_Point chosenSize{};
SDL_Point openedSize{};

// The desktop's usable area: without its panels where the system says so. None where the window
// is not fitted to the screen: the game's own size is then what fits.
SDL_Rect UsableArea() {
  SDL_Rect usable{};
  if (!displayx11::FitsFirstWindowToScreen()) return usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  return usable;
}

// The largest picture that fits the area at the full screen's scaling (a whole scale where it
// covers nearly all, else the fitting fraction), never smaller than the game itself.
SDL_Point FittingSize(int areaW, int areaH, int width, int height) {
  const Layout layout = LayoutFor(areaW, areaH, width, height);
  if (layout.w < width || layout.h < height) return {width, height};
  return {layout.w, layout.h};
}

// The game's own size, and whether the first size still waits for the window's frame.
SDL_Point gameSize{};
bool fitAwaitsFrame = false;

// The window's frame as the desktop tells it now: false while it has not told it (an X window
// manager gives the frame only after the window is mapped).
bool FrameOf(SDL_Rect* frame) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(data.window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  *frame = {left, top, left + right, top + bottom};  // x, y: where the picture starts; w, h: the frame's own
  return (top | left | bottom | right) != 0;
}

// What fits the usable area with the window's frame; false while the frame is not known.
bool FitWithFrame(SDL_Point* fit) {
  const SDL_Rect usable = UsableArea();
  SDL_Rect frame{};
  const bool told = FrameOf(&frame);
  *fit = FittingSize(usable.w - frame.w, usable.h - frame.h, gameSize.x, gameSize.y);
  return told;
}

// The window at this size with its frame, caption and all, centred in the usable area (SDL's own
// centring centres the picture alone, which puts a caption above the screen's top).
void PlaceWindow(SDL_Point size) {
  SDL_SetWindowSize(data.window, size.x, size.y);
  const SDL_Rect usable = UsableArea();
  SDL_Rect frame{};
  FrameOf(&frame);
  const int x = usable.x + frame.x + std::max(0, (usable.w - size.x - frame.w) / 2);
  const int y = usable.y + frame.y + std::max(0, (usable.h - size.y - frame.h) / 2);
  SDL_SetWindowPosition(data.window, x, y);
  SDL_GetWindowSize(data.window, &openedSize.x, &openedSize.y);
}

// The player's own size when one was kept; else what fits the usable area with the window's
// frame. Where the frame comes only later, the window is fitted again when it does, so a caption
// never pushes the picture's bottom off the screen.
void SizeFirstWindow(int width, int height) {
  gameSize = {width, height};
  if (chosenSize.x > 0 && chosenSize.y > 0) {
    PlaceWindow(chosenSize);
    return;
  }
  SDL_Point fit{};
  fitAwaitsFrame = !FitWithFrame(&fit);
  PlaceWindow(fit);
}

// The frame told at last: the first size again with it, unless the player has changed the window.
void FitToFrameOnce() {
  SDL_Point fit{};
  if (!FitWithFrame(&fit)) return;
  fitAwaitsFrame = false;
  if ((SDL_GetWindowFlags(data.window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(data.window, &w, &h);
  if (w != openedSize.x || h != openedSize.y) return;  // the player's size by now
  if (fit.x != w || fit.y != h) PlaceWindow(fit);
}

void OnEvent(const SDL_Event& event) {
  if (data.window == nullptr || event.type != SDL_WINDOWEVENT) return;
  if (fitAwaitsFrame) FitToFrameOnce();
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

// The window at its first size, its renderer, icon and paused word.
bool CreateWindowAndRenderer(int width, int height) {
  const SDL_Rect usable = UsableArea();
  const SDL_Point fit = FittingSize(usable.w, usable.h, width, height);
  // The desktop shows the game's own main window under its caption.
  data.window = SDL_CreateWindow(window::internal::MainWindowCaption(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, fit.x, fit.y, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (data.window == nullptr) return false;
  SizeFirstWindow(width, height);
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

void DisplayChooseWindowSize(int width, int height) {
  display::presenter::chosenSize = {std::max(0, width), std::max(0, height)};
}

bool DisplayPlayersWindowSize(int* width, int* height) {
  using display::presenter::data;
  if (data.window == nullptr) return false;
  SDL_Point size{};
  if (data.coveringByHand) {
    size = {data.windowed.w, data.windowed.h};
  } else if ((SDL_GetWindowFlags(data.window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) {
    return false;  // a full or maximised window is no size of the player's
  } else {
    SDL_GetWindowSize(data.window, &size.x, &size.y);
  }
  const SDL_Point opened = display::presenter::openedSize;
  if (size.x <= 0 || size.y <= 0 || (size.x == opened.x && size.y == opened.y)) return false;
  *width = size.x;
  *height = size.y;
  return true;
}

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
  fitAwaitsFrame = false;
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
