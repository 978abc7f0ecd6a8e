// SPDX-License-Identifier: GPL-2.0-or-later
// A window's X server as SDL knows it, on Linux: its connection and whether a window manager runs
// there. Kept in a file of its own: Xlib's names (Window, Status, None) would clash with the rest of
// the platform.
#include "platform/display/display_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace displayx11 {

namespace {

using GetWindowAttributes = decltype(&XGetWindowAttributes);
using DefaultRootWindowOf = decltype(&XDefaultRootWindow);

// SDL loads Xlib itself at run time; the game takes the two calls from the same library rather than
// linking it, so a build on a system without X stays as it is.
struct Xlib {
  GetWindowAttributes getWindowAttributes = nullptr;
  DefaultRootWindowOf defaultRootWindow = nullptr;
};

const Xlib* LoadXlib() {
  static Xlib xlib;
  static bool tried = false;
  if (!tried) {
    tried = true;
    void* library = SDL_LoadObject("libX11.so.6");
    if (library != nullptr) {
      xlib.getWindowAttributes =
          reinterpret_cast<GetWindowAttributes>(SDL_LoadFunction(library, "XGetWindowAttributes"));
      xlib.defaultRootWindow = reinterpret_cast<DefaultRootWindowOf>(SDL_LoadFunction(library, "XDefaultRootWindow"));
    }
  }
  return xlib.getWindowAttributes && xlib.defaultRootWindow ? &xlib : nullptr;
}

// The X display the window is on; null when it is on none.
Display* DisplayOf(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

bool Unmanaged(SDL_Window* window) {
  Display* display = DisplayOf(window);
  const Xlib* xlib = display != nullptr ? LoadXlib() : nullptr;
  if (xlib == nullptr) return false;
  // A window manager is the one client that redirects the root window's structure requests.
  XWindowAttributes root{};
  if (xlib->getWindowAttributes(display, xlib->defaultRootWindow(display), &root) == 0) return false;
  return (root.all_event_masks & SubstructureRedirectMask) == 0;
}

int Connection(SDL_Window* window) {
  Display* display = DisplayOf(window);
  return display != nullptr ? ConnectionNumber(display) : -1;
}

bool FitsFirstWindowToScreen() { return true; }

}  // namespace displayx11
