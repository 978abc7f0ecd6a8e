// SPDX-License-Identifier: GPL-2.0-or-later
// What the display asks of an X server, in the page, where there is none: the browser manages the
// canvas and the page scales it (the window opens at the game's own size), and there is no
// connection a rest could watch.
#include "platform/display/display_x11.h"

namespace displayx11 {

bool Unmanaged(SDL_Window*) { return false; }

int Connection(SDL_Window*) { return -1; }

bool FitsFirstWindowToScreen() { return false; }

}  // namespace displayx11
