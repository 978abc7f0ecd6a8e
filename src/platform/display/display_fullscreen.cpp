// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+Enter and F11: the window manager's full screen, or, on an X server where no window manager
// runs, the window moved over the whole screen and back by the display itself.
#include <SDL.h>

#include "platform/display/display_window.h"
#include "platform/display/display_window_internal.h"
#include "platform/display/display_x11.h"

namespace display::presenter {
namespace {

void CoverScreenByHand() {
  const int index = SDL_GetWindowDisplayIndex(data.window);
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &screen) != 0) return;
  SDL_GetWindowPosition(data.window, &data.windowed.x, &data.windowed.y);
  SDL_GetWindowSize(data.window, &data.windowed.w, &data.windowed.h);
  SDL_SetWindowPosition(data.window, screen.x, screen.y);
  SDL_SetWindowSize(data.window, screen.w, screen.h);
  SDL_RaiseWindow(data.window);
  data.coveringByHand = true;
}

void UncoverScreenByHand() {
  SDL_SetWindowSize(data.window, data.windowed.w, data.windowed.h);
  SDL_SetWindowPosition(data.window, data.windowed.x, data.windowed.y);
  data.coveringByHand = false;
}

}  // namespace

void ToggleFullscreen() {
  if (data.window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(data.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (data.coveringByHand) {
    UncoverScreenByHand();
  } else if (full) {
    SDL_SetWindowFullscreen(data.window, 0);
  } else if (displayx11::Unmanaged(data.window)) {
    CoverScreenByHand();
  } else {
    SDL_SetWindowFullscreen(data.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  data.refresh = RefreshInterval();
  MarkAllChanged();
}

}  // namespace display::presenter

void DisplayToggleFullscreen() { display::presenter::ToggleFullscreen(); }

int DisplayFullscreenState() {
  using display::presenter::data;
  if (data.window == nullptr) return -1;
  return data.coveringByHand || (SDL_GetWindowFlags(data.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ? 1 : 0;
}
