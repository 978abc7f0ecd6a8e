// SPDX-License-Identifier: GPL-2.0-or-later
// What the display window's files share: the presenter's state and the steps each file gives the
// others. Internal to the display.
#pragma once
#include <SDL.h>

#include <chrono>

#include "platform/display/display.h"

namespace display::presenter {

using Clock = std::chrono::steady_clock;

struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  // The picture at the next whole scale above a fractional one (display_present.cpp).
  SDL_Texture* sharp = nullptr;
  int sharpW = 0, sharpH = 0;
  int gameW = 0, gameH = 0;  // the display mode: the game's logical size
  IDirectDrawSurface* primary = nullptr;
  bool dirty = false;
  // What changed since the last present, in the primary's pixels; everything when `wholeChanged`.
  RECT changed{};
  bool wholeChanged = false;
  bool keepsPicture = false;  // the renderer's output stays between presents (SDL's software renderer)
  Clock::duration refresh = std::chrono::milliseconds(16);
  Clock::time_point lastPresent{};
  int cursorState = -1;  // SDL_ENABLE or SDL_DISABLE as last applied
  int presents = 0;
  bool listening = false;
  bool dimmed = false;
  SDL_Texture* pausedWord = nullptr;  // drawn over the dimmed picture; null: the pause only dims
  int pausedW = 0, pausedH = 0;
  // Full screen placed by the display itself (an X server without a window manager), and the
  // window's place to go back to.
  bool coveringByHand = false;
  SDL_Rect windowed{};
  int connection = -1;  // the window's X connection, which a rest watches; -1: none
};
extern Presenter data;

// Everything is to be presented anew (display_present.cpp).
void MarkAllChanged();
// The presenter's pass and when it is next due (display_present.cpp).
void Present(bool paused);
Clock::time_point PresentDue();
// Where the game's picture sits in an output of the given size (display_layout.cpp).
struct Layout {
  double scale = 1.0;
  int x = 0, y = 0, w = 0, h = 0;
};
Layout LayoutFor(int outW, int outH, int gameW, int gameH);
inline bool IsWholeScale(const Layout& layout) { return layout.scale == static_cast<int>(layout.scale); }
// The window's refresh interval (display_window.cpp).
Clock::duration RefreshInterval();
// The renderer for the window: accelerated unless OpenGL is drawn by the CPU, else SDL's software
// renderer; `*keepsPicture` when its output stays between presents (display_renderer.cpp).
SDL_Renderer* ChooseRenderer(SDL_Window* window, bool* keepsPicture);
// Shows what this present drew, `drawn` being the part of the output it drew anew: in the page only
// what differs goes into the canvas (display_canvas_web.cpp); elsewhere SDL shows the whole output.
#ifdef __EMSCRIPTEN__
void ShowOutput(const SDL_Rect& drawn);
#else
inline void ShowOutput(const SDL_Rect&) { SDL_RenderPresent(data.renderer); }
#endif
// The game's icon on the window, when its file is there (display_icon.cpp).
void SetWindowIcon(SDL_Window* window);
// The paused game's word: read with the window, drawn over the dimmed picture (display_paused.cpp).
void LoadPausedWord();
void ForgetPausedWord();
void DrawPausedWord(const Layout& layout);
// Alt+Enter and F11 (display_fullscreen.cpp).
void ToggleFullscreen();

}  // namespace display::presenter
