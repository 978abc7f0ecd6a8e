// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon on the window.
#include <SDL.h>

#include "platform/core/core_files.h"
#include "platform/display/display_window_internal.h"

namespace display::presenter {
namespace {
constexpr const char* kWindowIcon = "ombrix.bmp";  // in the game directory, drawn by the data generator
}

// The game's icon on the window; without the file the window simply has none.
void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_LoadBMP(HostPath(kWindowIcon).c_str());
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace display::presenter
