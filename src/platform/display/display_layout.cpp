// SPDX-License-Identifier: GPL-2.0-or-later
// Where the game's pixels sit in the scaled window, and the mapping from window points to game pixels.
#include <algorithm>
#include <cmath>

#include "platform/display/display_window.h"
#include "platform/display/display_window_internal.h"

namespace display::presenter {

namespace {

// A whole scale that covers at least this much of the fitting one is taken (1280x1024 shows 2x with
// thin bars); below it the picture fills the output at a fraction (1366x768 shows 1.6x).
constexpr double kWholeScaleCovers = 7.0 / 8.0;

}  // namespace

Layout LayoutFor(int outW, int outH, int gameW, int gameH) {
  Layout layout;
  layout.w = gameW;
  layout.h = gameH;
  if (gameW <= 0 || gameH <= 0 || outW <= 0 || outH <= 0) return layout;
  double scale = std::min(static_cast<double>(outW) / gameW, static_cast<double>(outH) / gameH);
  const double whole = std::floor(scale);
  if (whole >= 1.0 && whole >= scale * kWholeScaleCovers) scale = whole;
  layout.scale = scale;
  layout.w = static_cast<int>(gameW * scale);
  layout.h = static_cast<int>(gameH * scale);
  layout.x = (outW - layout.w) / 2;
  layout.y = (outH - layout.h) / 2;
  return layout;
}


}  // namespace display::presenter

using display::presenter::data;
using display::presenter::LayoutFor;
using display::presenter::Layout;


bool MapWindowPoint(int windowW, int windowH, int gameW, int gameH, int windowX, int windowY, int* gameX,
                    int* gameY) {
  const Layout layout = LayoutFor(windowW, windowH, gameW, gameH);
  int x = static_cast<int>(std::floor((windowX - layout.x) / layout.scale));
  int y = static_cast<int>(std::floor((windowY - layout.y) / layout.scale));
  bool inside = true;
  if (gameW > 0 && gameH > 0) {
    inside = x >= 0 && y >= 0 && x < gameW && y < gameH;
    x = std::clamp(x, 0, gameW - 1);
    y = std::clamp(y, 0, gameH - 1);
  }
  if (gameX) *gameX = x;
  if (gameY) *gameY = y;
  return inside;
}

double WindowScale(int windowW, int windowH, int gameW, int gameH) {
  return LayoutFor(windowW, windowH, gameW, gameH).scale;
}

void MapGamePoint(int windowW, int windowH, int gameW, int gameH, int gameX, int gameY, int* windowX, int* windowY) {
  const Layout layout = LayoutFor(windowW, windowH, gameW, gameH);
  // The middle of the game pixel, so the point maps back to that pixel.
  *windowX = layout.x + static_cast<int>(std::floor((gameX + 0.5) * layout.scale));
  *windowY = layout.y + static_cast<int>(std::floor((gameY + 0.5) * layout.scale));
}

bool DisplayWindowToGame(int windowX, int windowY, int* gameX, int* gameY) {
  int w = 0, h = 0;
  if (data.window) SDL_GetWindowSize(data.window, &w, &h);
  return MapWindowPoint(w, h, data.gameW, data.gameH, windowX, windowY, gameX, gameY);
}

void DisplayMovePointer(int gameX, int gameY) {
  // Only a pointer over the window that has the focus: the player's pointer elsewhere stays.
  if (data.window == nullptr || SDL_GetMouseFocus() != data.window ||
      (SDL_GetWindowFlags(data.window) & SDL_WINDOW_INPUT_FOCUS) == 0) {
    return;
  }
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(data.window, &w, &h);
  MapGamePoint(w, h, data.gameW, data.gameH, gameX, gameY, &x, &y);
  SDL_WarpMouseInWindow(data.window, x, y);
}

double DisplayScale() {
  int w = 0, h = 0;
  if (data.window) SDL_GetWindowSize(data.window, &w, &h);
  return WindowScale(w, h, data.gameW, data.gameH);
}

