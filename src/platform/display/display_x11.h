// What the display needs to know of an X server beyond SDL: whether a window manager runs there.
#pragma once

struct SDL_Window;

namespace displayx11 {

// True when the window is on an X server on which no window manager runs (a bare Xvfb or Xorg, a
// kiosk): nobody there acts on a request for full screen, so the display must place the window
// itself. False on any other system, or when it cannot tell.
bool Unmanaged(SDL_Window* window);

}  // namespace displayx11
