// SPDX-License-Identifier: GPL-2.0-or-later
// What the display asks of an X server, on Windows, where there is none: every window has a window
// manager (the system's own) and no connection a rest could watch.
#include "platform/display/display_x11.h"

namespace displayx11 {

bool Unmanaged(SDL_Window*) { return false; }

int Connection(SDL_Window*) { return -1; }

bool FitsFirstWindowToScreen() { return true; }

}  // namespace displayx11
