// SPDX-License-Identifier: GPL-2.0-or-later
// Where the game's pixels sit in the scaled window, and the mapping from window points to game pixels.
#include <algorithm>
#include <cmath>

#include "platform/display/display_window.h"
#include "platform/display/display_window_internal.h"

namespace display::presenter {

Layout LayoutFor(int outW, int outH, int gameW, int gameH) {
  Layout layout;
  layout.w = gameW;
  layout.h = gameH;
  if (gameW <= 0 || gameH <= 0 || outW <= 0 || outH <= 0) return layout;
  double scale = std::min(static_cast<double>(outW) / gameW, static_cast<double>(outH) / gameH);
  if (scale >= 1.0) scale = std::floor(scale);  // whole multiples; only a too-small window shrinks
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

bool DisplayWindowToGame(int windowX, int windowY, int* gameX, int* gameY) {
  int w = 0, h = 0;
  if (data.window) SDL_GetWindowSize(data.window, &w, &h);
  return MapWindowPoint(w, h, data.gameW, data.gameH, windowX, windowY, gameX, gameY);
}

double DisplayScale() {
  int w = 0, h = 0;
  if (data.window) SDL_GetWindowSize(data.window, &w, &h);
  return WindowScale(w, h, data.gameW, data.gameH);
}

