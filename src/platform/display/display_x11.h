// SPDX-License-Identifier: GPL-2.0-or-later
// What the platform needs to know of a window's system beyond SDL: its X connection, whether a
// window manager runs there, and whether the first window is fitted to the screen.
#pragma once

struct SDL_Window;

namespace displayx11 {

// True when the window is on an X server on which no window manager runs (a bare Xvfb or Xorg, a
// kiosk): nobody there acts on a request for full screen, so the display must place the window
// itself. False on any other system, or when it cannot tell.
bool Unmanaged(SDL_Window* window);

// The file descriptor of the window's X connection, which a rest can watch for input; -1 when the
// window is not on an X server.
int Connection(SDL_Window* window);

// Whether the window's first size is fitted to the screen: false in the page, which scales its
// canvas to the browser's window itself, so the window opens at the game's own size.
bool FitsFirstWindowToScreen();

}  // namespace displayx11
